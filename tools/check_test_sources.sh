#!/usr/bin/env bash
# Prints every tests/**/*_test.cpp that the CMakeLists.txt of its folder does
# not name, so a test written but never built is found; exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=0
while IFS= read -r source; do
  folder=$(dirname "$source")
  name=$(basename "$source")
  if [ ! -f "$folder/CMakeLists.txt" ] || ! grep -qw -- "$name" "$folder/CMakeLists.txt"; then
    echo "$source: not named by $folder/CMakeLists.txt"
    bad=1
  fi
done < <(find tests -name '*_test.cpp' | sort)
exit $bad
