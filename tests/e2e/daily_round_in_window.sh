#!/usr/bin/env bash
# Starts the game on a fresh data folder in the real window on a virtual X
# display and goes in by the front door: registers a name on the register
# screen (a first start), opens the daily screen from the main menu and
# plays the medium daily on the tile-drag board, with real mouse clicks and
# key presses, and checks the result text the finished round leaves on the
# clipboard. Then back out: the popup's BACK to the main menu and the daily
# screen again, where the medium daily is locked, its countdown (read off the
# window) the real time left to local midnight.
#
# Usage: daily_round_in_window.sh PATH/TO/zirurize PATH/TO/window_shot
# Exits 77 (skipped) when Xvfb, xdotool, xwd, tesseract or a clipboard reader
# is missing.
set -euo pipefail

game=${1:?usage: $0 PATH/TO/zirurize PATH/TO/window_shot}
driver_window_shot=${2:?usage: $0 PATH/TO/zirurize PATH/TO/window_shot}

# shellcheck source=window_test_start.sh
source "$(dirname "$0")/window_test_start.sh"
require_tool tesseract "tesseract-ocr; tools/install_deps.sh installs it"
if command -v xclip >/dev/null; then
  read_clipboard() { timeout 2 xclip -o -selection clipboard 2>/dev/null || true; }
elif command -v xsel >/dev/null; then
  read_clipboard() { timeout 2 xsel --clipboard --output 2>/dev/null || true; }
else
  skip "neither xclip nor xsel is installed (tools/install_deps.sh installs xclip)"
fi

# Local midnight off the hour from UTC's, so that a countdown to the wrong
# midnight shows.
export TZ=Asia/Kolkata

driver_start_display
# A window wider than the canvas's 9:16, so the canvas grows sideways and the
# theme's background shows beside the screens.
driver_start_game "$game" --data "$work/data" --window 700x960
driver_register "E2E Player"
driver_wait_for_main_menu
driver_play_daily 1
driver_close_tutorial

result=""
played=0
for word in SLATE CRONY DUMPY FIGHT WALTZ BOXER; do
  # Every other guess comes from the physical keyboard.
  if ((played % 2 == 1)); then driver_type_word "$word"; else driver_submit_word "$word"; fi
  played=$((played + 1))
  # The board takes input again 3 s after an open guess (reveal, then the
  # flight's first 0.5 s); a finished round copies its result 2.5 s after
  # the press when won, 4.5 s when lost. Waits leave room for a busy machine.
  for ((tick = 1; tick <= 40; tick++)); do
    sleep 0.25
    result=$(read_clipboard)
    [[ "$result" == "Zirurize! "* ]] && break
    result=""
    if [ "$played" -lt 6 ] && [ "$tick" -ge 16 ]; then break; fi
  done
  [ -n "$result" ] && break
done
[ -n "$result" ] || fail "after $played guesses nothing was copied to the clipboard"
kill -0 "$driver_game_pid" 2>/dev/null || fail "the game exited during the round"

echo "Copied result after $played guesses:"
echo "$result"

header=$(head -n1 <<<"$result")
mapfile -t rows < <(tail -n +2 <<<"$result")
green=$'\U0001F7E9'
square="($green|"$'\U0001F7E8'"|"$'\u2B1C'")"
[[ "$header" =~ ^Zirurize!\ [0-9]+:\ Medium\ ([1-6]|X)/6$ ]] || fail "unexpected header: $header"
tries=${BASH_REMATCH[1]}
[ "${#rows[@]}" -eq "$played" ] || fail "${#rows[@]} rows of squares for $played guesses"
solved_row=""
for ((r = 0; r < ${#rows[@]}; r++)); do
  [[ "${rows[$r]}" =~ ^$square(\ $square){4}$ ]] || fail "row $((r + 1)) is not five squares: ${rows[$r]}"
  [ "${rows[$r]}" = "$green $green $green $green $green" ] && solved_row=$((r + 1))
done
if [ "$tries" = "X" ]; then
  [ "$played" -eq 6 ] || fail "a lost round after only $played guesses"
  [ -z "$solved_row" ] || fail "row $solved_row is all green in a lost round"
else
  [ "$tries" -eq "$played" ] || fail "header says $tries tries, $played were played"
  [ "$solved_row" = "$played" ] || fail "a won round whose last row is not all green"
fi

driver_leave_round
driver_wait_for_main_menu
driver_open_daily 1
if driver_wait_for_colour "${DRIVER_DAILY_PLAY_SPOT[@]}" 4 >/dev/null; then
  fail "the played daily's play button is still bright: not locked"
fi
# Seconds the countdown shows, checked against the time left to local midnight.
read_countdown() {
  local text left
  text=$(driver_read_text "${DRIVER_DAILY_COUNTDOWN[@]}" --psm 7 -c tessedit_char_whitelist=0123456789:)
  left=$(($(date -d 'tomorrow 00:00' +%s) - $(date +%s)))
  [[ "$text" =~ ^([0-9]{2}):([0-5][0-9]):([0-5][0-9])$ ]] || fail "the countdown reads '$text', not HH:MM:SS"
  shown=$((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
  echo "The locked daily counts down $text; $left s are left to midnight in $TZ"
  # The label may be a second behind, and reading the window takes a moment.
  ((shown <= left + 2 && shown >= left - 5)) || fail "the countdown shows $shown s, but $left s are left to midnight"
}
read_countdown
first=$shown
sleep 3
read_countdown
((shown <= first - 2 && shown >= first - 6)) || fail "3 s later the countdown went from $first s to $shown s"
echo "PASSED"
