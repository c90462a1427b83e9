#!/usr/bin/env bash
# Two players on one local store server, each in the real window on a data
# folder of their own: Ann signs up and plays the medium daily; Bob signs up,
# finds Ann by her friend ID and adds her, plays the medium daily, starts the
# game again (logging in with the kept device secret) and opens the friends
# leaderboard, which lists both of them. The database then holds both
# friends lists, both rows and both dailies.
#
# Usage: friends_on_server_in_window.sh PATH/TO/zirurize PATH/TO/zirurize-server CLUSTER_DATA_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool, xwd or psql is missing.
set -euo pipefail

game=${1:?usage: $0 GAME SERVER CLUSTER}
server=${2:?usage: $0 GAME SERVER CLUSTER}
cluster=${3:?usage: $0 GAME SERVER CLUSTER}

# shellcheck source=window_test_start.sh
source "$(dirname "$0")/window_test_start.sh"
require_tool psql "postgresql-15"

chmod 755 "$work"
# shellcheck source=server_driver.sh
source "$(dirname "$0")/server_driver.sh"
trap 'driver_stop; server_stop; rm -rf "$work"' EXIT

# Canvas points of the main menu's small buttons, the friends menu (opened
# on its add tab while the player has no friend) and the leaderboard panel.
readonly MENU_LEADERBOARDS=(314 1194)
readonly MENU_FRIENDS=(764 1194)
readonly FRIENDS_ID_FIELD=(540 920)
readonly FRIENDS_SEARCH=(540 1096)
readonly FRIENDS_ADD=(310 1540)
readonly PANEL_BACK=(160 260)
readonly BOARD_FRIENDS_TAB=(780 400)
# A plain spot of the first three rows of the list, and their colours: another
# player's row, the player's own, no row.
readonly BOARD_ROWS_X=640
readonly BOARD_ROWS_Y=(600 722 840)
readonly OTHER_ROW="58 64 86"
readonly OWN_ROW="255 240 180"
readonly NO_ROW="40 44 60"

start_player() {
  driver_start_game "$game" --data "$work/$1" --window 700x960 --server "http://127.0.0.1:$server_port"
}

# The medium daily from the main menu, to its end.
play_medium_daily() {
  driver_play_daily 1
  driver_close_tutorial
  local word
  for word in SLATE CRONY DUMPY FIGHT WALTZ BOXER; do
    driver_submit_word "$word"
    sleep 3.5
  done
  sleep 5
  kill -0 "$driver_game_pid" 2>/dev/null || fail "the game exited during the round"
}

# "R G B" within 6 of the expected colour.
near() {
  local -a got want
  read -r -a got <<<"$1"
  read -r -a want <<<"$2"
  local i
  for i in 0 1 2; do
    [ $((got[i] - want[i])) -le 6 ] && [ $((want[i] - got[i])) -le 6 ] || return 1
  done
}

server_start "$server"
driver_start_display

start_player ann
driver_register "Ann"
driver_wait_for_main_menu
play_medium_daily
driver_stop_game
ann=$(sed -n 's/.*"AccountID":"\([^"]*\)".*/\1/p' "$work/ann/device-secret")
[ -n "$ann" ] || fail "Ann's device keeps no account"

start_player bob
driver_register "Bob"
driver_wait_for_main_menu
driver_click "${MENU_FRIENDS[@]}"
sleep 1.5
driver_click "${FRIENDS_ID_FIELD[@]}"
xdotool type --delay 60 "$ann"
driver_click "${FRIENDS_SEARCH[@]}"
sleep 2
driver_click "${FRIENDS_ADD[@]}"
sleep 2
driver_click "${PANEL_BACK[@]}"
sleep 1
play_medium_daily
driver_stop_game

start_player bob
driver_wait_for_main_menu
driver_click "${MENU_LEADERBOARDS[@]}"
sleep 2
driver_click "${BOARD_FRIENDS_TAB[@]}"
sleep 2
first=$(driver_pixel "$BOARD_ROWS_X" "${BOARD_ROWS_Y[0]}")
second=$(driver_pixel "$BOARD_ROWS_X" "${BOARD_ROWS_Y[1]}")
third=$(driver_pixel "$BOARD_ROWS_X" "${BOARD_ROWS_Y[2]}")
{ near "$first" "$OTHER_ROW" && near "$second" "$OWN_ROW"; } || { near "$first" "$OWN_ROW" && near "$second" "$OTHER_ROW"; } ||
  fail "the friends leaderboard's first rows are $first and $second, not Ann's and Bob's"
near "$third" "$NO_ROW" || fail "a third row ($third) on a leaderboard of two friends"
driver_stop_game

bob=$(sed -n 's/.*"AccountID":"\([^"]*\)".*/\1/p' "$work/bob/device-secret")
friends_of() {
  server_sql "SELECT data->'Friends'->0->>'AccountID' FROM documents WHERE collection = 'FriendsList' AND
              convert_from(id, 'UTF8') = '$1'"
}
[ "$(friends_of "$bob")" = "$ann" ] || fail "Bob's friends list does not hold Ann"
[ "$(friends_of "$ann")" = "$bob" ] || fail "Ann's friends list does not hold Bob"
rows=$(server_sql "SELECT count(*) FROM documents WHERE collection = 'MediumDailyLeaderboard'")
[ "$rows" = "2" ] || fail "$rows medium daily rows on the server"
played=$(server_sql "SELECT count(*) FROM documents WHERE collection = 'DailyInfos' AND
                     jsonb_array_length(data->'MediumDailyGroup'->'DailyEntries') = 1")
[ "$played" = "2" ] || fail "$played of the two players' dailies reached the server"
echo "PASSED: Ann ($ann) and Bob ($bob) are friends on the server and both on Bob's friends leaderboard"
