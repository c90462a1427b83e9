#!/usr/bin/env bash
# What a player sees when the game cannot start as it is: the reason stays in
# the real window (on a virtual X display) until the player quits, and the
# file concerned is left as it was. Also: a second game on the same data
# folder stops while the first plays on.
#
# Usage: start_up_errors_in_window.sh PATH/TO/zirurize
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
set -euo pipefail

game=${1:?usage: $0 PATH/TO/zirurize}

# shellcheck source=window_test_start.sh
source "$(dirname "$0")/window_test_start.sh"

# The error screen's buttons (canvas units) and the primary green.
readonly QUIT_ALONE=(540 1725)
readonly QUIT_BELOW_NEW_GAME=(540 1725)
readonly NEW_GAME=(540 1545)
readonly GREEN=(28 128 68)

# Clicks the point and waits for the game to exit; sets `code` to its exit code.
quit_at() {
  driver_click "$1" "$2"
  timeout 10 tail --pid="$driver_game_pid" -f /dev/null || fail "the game did not exit after QUIT"
  code=0
  wait "$driver_launcher_pid" || code=$?
  driver_game_pid=""
}

driver_start_display

# A damaged game file: the screen offers a new game, and QUIT leaves the file alone.
mkdir -p "$work/data"
head -c 20000 /dev/urandom >"$work/data/documents.db"
cp "$work/data/documents.db" "$work/damaged.copy"
driver_start_game "$game" --data "$work/data" --window 540x960
driver_wait_for_colour "${QUIT_BELOW_NEW_GAME[@]}" "${GREEN[@]}" 40 || fail "no QUIT button on the damaged-file screen"
sleep 1
kill -0 "$driver_game_pid" 2>/dev/null || fail "the window closed by itself"
grep -q "YOUR GAME FILE IS DAMAGED!" "$work/game.log" || fail "the reason is not the damaged file"
quit_at "${QUIT_BELOW_NEW_GAME[@]}"
[ "$code" = 1 ] || fail "QUIT ended with exit code $code, not 1"
cmp -s "$work/data/documents.db" "$work/damaged.copy" || fail "the damaged file was changed"

# Its "START A NEW GAME HERE" keeps the damaged file beside a new one.
driver_start_game "$game" --data "$work/data" --window 540x960
driver_wait_for_colour "${QUIT_BELOW_NEW_GAME[@]}" "${GREEN[@]}" 40 || fail "no QUIT button the second time"
driver_click "${NEW_GAME[@]}"
# The file moves aside before the new one opens; then the login page's first start.
for ((t = 0; t < 40; t++)); do
  [ -f "$work/data/documents.db" ] && ls "$work/data" | grep -q '^documents.db.damaged-' && break
  sleep 0.25
done
sleep 1
aside=$(ls "$work/data" | grep -c '^documents.db.damaged-' || true)
[ "$aside" = 1 ] || fail "the damaged file was not kept aside ($(ls "$work/data"))"
kept=$(ls "$work/data" | grep '^documents.db.damaged-' | grep -v -- '-wal$\|-shm$')
cmp -s "$work/data/$kept" "$work/damaged.copy" ||
  fail "the kept file is not the damaged one"
driver_stop_game

# A game file that cannot be opened at all (a folder stands in its place):
# the reason stays up with QUIT alone.
mkdir -p "$work/folder-file/documents.db"
driver_start_game "$game" --data "$work/folder-file" --window 540x960
driver_wait_for_colour "${QUIT_ALONE[@]}" "${GREEN[@]}" 40 || fail "no QUIT button on the cannot-open screen"
grep -q "YOUR GAME FILE CANNOT BE OPENED!" "$work/game.log" || fail "the reason is not the file that cannot be opened"
quit_at "${QUIT_ALONE[@]}"
[ "$code" = 1 ] || fail "QUIT ended with exit code $code, not 1"

# Word lists without a six-letter answer: the screen says so and waits.
mkdir -p "$work/assets/words"
printf 'crane\n' >"$work/assets/words/answers.txt"
printf 'slate\n' >"$work/assets/words/accepted.txt"
driver_start_game "$game" --data "$work/data" --assets "$work/assets" --window 540x960
driver_wait_for_colour "${QUIT_ALONE[@]}" "${GREEN[@]}" 40 || fail "no QUIT button on the word-list screen"
grep -q "no word of six letters" "$work/game.log" || fail "the reason is not the missing six-letter words"
quit_at "${QUIT_ALONE[@]}"
[ "$code" = 1 ] || fail "QUIT ended with exit code $code, not 1"

# A second game on a data folder a first one plays on: the second says so and
# quits, the first plays on.
driver_start_game "$game" --data "$work/shared" --window 540x960
first_pid=$driver_game_pid first_launcher=$driver_launcher_pid first_window=$driver_window
XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$game" --data "$work/shared" --window 540x960 \
  >"$work/second.log" 2>&1 &
driver_launcher_pid=$!
driver_game_pid=$driver_launcher_pid
driver_window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$driver_game_pid" --name '^Zirurize$' |
  head -n1) ||
  fail "the second start showed no window"
driver_wait_for_colour "${QUIT_ALONE[@]}" "${GREEN[@]}" 40 || fail "no QUIT button on the second start"
grep -q "THE GAME IS ALREADY RUNNING!" "$work/second.log" || fail "the second start does not say the game is running"
quit_at "${QUIT_ALONE[@]}"
[ "$code" = 1 ] || fail "the second start ended with exit code $code, not 1"
kill -0 "$first_pid" 2>/dev/null || fail "the first game did not survive the second start"
driver_game_pid=$first_pid driver_launcher_pid=$first_launcher driver_window=$first_window
driver_stop_game

echo "PASSED"
