#!/usr/bin/env bash
# Regenerates assets/words/ (answers.txt, accepted.txt, README) from Debian's
# SCOWL word lists. The build needs only the committed files; run this only to
# change the vocabulary. Deterministic: two runs give identical files.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  python3 scowl   # the generator and the word lists it reads
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's interpreter, not whatever python3 comes first on PATH.
/usr/bin/python3 tools/make_word_lists.py \
  /usr/share/dict/scowl \
  /usr/share/doc/scowl/copyright \
  tools/answer_exclusions.txt \
  assets/words \
  "$(dpkg-query -W -f='${Version}' scowl)"
