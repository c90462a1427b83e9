# The start every window test shares, sourced first: `skip` (exit 77) when a
# tool is missing, the three tools each needs, a scratch folder `work`
# removed on exit, the window driver, and `fail`, which keeps the screen and
# prints the game's log (and the store server's, when one ran).

skip() {
  echo "SKIPPED: $1"
  exit 77
}
# TOOL, then where it comes from.
require_tool() { command -v "$1" >/dev/null || skip "$1 is not installed ($2)"; }

require_tool Xvfb "tools/install_deps.sh installs it"
require_tool xdotool "tools/install_deps.sh installs it"
require_tool xwd "x11-apps; tools/install_deps.sh installs it"

work=$(mktemp -d)
# shellcheck source=window_driver.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_driver.sh"
trap 'driver_stop; rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1"
  if [ -n "${DISPLAY:-}" ]; then
    xwd -root -silent >"$PWD/e2e_failure.xwd" 2>/dev/null && echo "  the screen at the failure: $PWD/e2e_failure.xwd"
  fi
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  [ -f "$work/server.log" ] && sed 's/^/  server: /' "$work/server.log"
  exit 1
}
