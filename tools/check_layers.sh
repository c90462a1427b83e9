#!/usr/bin/env bash
# Prints every include that points up the folder order (a lower folder
# including a higher one) and exits 1 if there is any. The order, bottom up:
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform common words accounts shop records leaderboards shell menus round board_drag board_grid app)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
bad=0
for folder in "${order[@]}"; do
  own=$(rank "$folder")
  while IFS=: read -r file _ line; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    theirs=$(rank "$target")
    # The two boards sit side by side: neither may include the other.
    if [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$target" != "$folder" ]; } ||
       { [ "$folder" = board_drag ] && [ "$target" = board_grid ]; } || { [ "$folder" = board_grid ] && [ "$target" = board_drag ]; }; then
      echo "$file: includes $target/ from $folder/"
      bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '#include "[a-z_]*/' "$folder" || true)
done
# The store server builds on the platform's store alone, never on a game folder.
while IFS=: read -r file _ line; do
  target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
  if [ "$target" != platform ] && [ "$target" != server ]; then
    echo "$file: includes $target/ from server/"
    bad=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '#include "[a-z_]*/' server || true)
exit $bad
