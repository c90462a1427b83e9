#!/usr/bin/env bash
# The operator's statistics page in the real window (on a virtual X display):
# on a data folder without a game file it says so and makes none; on a game
# file it comes up, REFRESH fills the counts, FIND shows an account found by
# part of its name and leaves the labels when no name holds the part. What the
# labels say is checked in tests/scenarios/statistics_scenarios_test.cpp;
# here the window's pixels tell whether they changed.
#
# Usage: statistics_in_window.sh PATH/TO/zirurize
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
set -euo pipefail

game=${1:?usage: $0 PATH/TO/zirurize}

# shellcheck source=window_test_start.sh
source "$(dirname "$0")/window_test_start.sh"

# The page's controls (canvas units) and a plain spot of REFRESH (the primary green).
readonly QUIT_ALONE=(540 1725)
readonly GREEN=(28 128 68)
readonly REFRESH=(540 770)
readonly REFRESH_SPOT=(150 770 28 128 68)
readonly NAME_FIELD=(540 1217)
readonly FIND=(540 1368)
readonly TITLE=(540 180)

# The window as it is drawn now, to compare with another moment.
shot() {
  sleep 0.6
  xwd -id "$driver_window" -silent >"$work/$1.xwd"
}

# Types a part of a name into the emptied name field, leaves the field (so
# no caret blinks in the shots) and takes the shot before FIND.
type_name() {
  driver_click "${NAME_FIELD[@]}"
  xdotool key --delay 30 --repeat 12 BackSpace
  xdotool type --delay 60 "$1"
  driver_click "${TITLE[@]}"
  shot before-find
}

driver_start_display

mkdir -p "$work/empty"
driver_start_game "$game" --statistics --data "$work/empty" --window 540x960
driver_wait_for_colour "${QUIT_ALONE[@]}" "${GREEN[@]}" 40 || fail "no QUIT button without a game file"
grep -q "THERE IS NO GAME FILE HERE!" "$work/game.log" || fail "the reason is not the missing game file"
driver_click "${QUIT_ALONE[@]}"
timeout 10 tail --pid="$driver_game_pid" -f /dev/null || fail "the page did not exit after QUIT"
driver_game_pid=""
[ ! -e "$work/empty/documents.db" ] || fail "the statistics page made a game file"

# A game file with one player, made by the game itself.
driver_start_game "$game" --data "$work/game" --window 540x960
driver_register "Ada Lovelace"
driver_wait_for_main_menu
driver_stop_game

driver_start_game "$game" --statistics --data "$work/game" --window 540x960
driver_wait_for_colour "${REFRESH_SPOT[@]}" 40 || fail "the statistics page did not come up"
shot before-refresh
driver_click "${REFRESH[@]}"
shot after-refresh
! cmp -s "$work/before-refresh.xwd" "$work/after-refresh.xwd" || fail "REFRESH changed nothing"

type_name "Nobody"
driver_click "${FIND[@]}"
shot after-find
cmp -s "$work/before-find.xwd" "$work/after-find.xwd" || fail "a part no name holds changed the account labels"

type_name "Lovel"
driver_click "${FIND[@]}"
shot after-find
! cmp -s "$work/before-find.xwd" "$work/after-find.xwd" || fail "FIND did not show the account"
kill -0 "$driver_game_pid" 2>/dev/null || fail "the page closed by itself"
driver_stop_game

echo "PASSED"
