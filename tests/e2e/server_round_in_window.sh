#!/usr/bin/env bash
# The game in the real window on a local store server: a server process on a
# fresh database of the test cluster (loopback only), the game started with
# --server on a fresh data folder, a name registered, the medium daily
# played with real clicks; then the database holds the account under the ID
# the server issued, its name and the played daily, the leaderboard row, and
# the device secret is in its own file, readable by the user alone.
#
# Usage: server_round_in_window.sh PATH/TO/zirurize PATH/TO/zirurize-server CLUSTER_DATA_FOLDER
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

server_start "$server"
driver_start_display
driver_start_game "$game" --data "$work/data" --window 700x960 --server "http://127.0.0.1:$server_port"
driver_register "Server Player"
driver_wait_for_main_menu
driver_play_daily 1
driver_close_tutorial
for word in SLATE CRONY DUMPY FIGHT WALTZ BOXER; do
  driver_submit_word "$word"
  sleep 3.5
done
sleep 5
kill -0 "$driver_game_pid" 2>/dev/null || fail "the game exited during the round"
driver_stop_game

account=$(server_sql "SELECT convert_from(id, 'UTF8') FROM documents WHERE collection = 'AccountInfo'")
[ -n "$account" ] || fail "no account reached the server"
[ "$(wc -l <<<"$account")" -eq 1 ] || fail "more than one account: $account"
name=$(server_sql "SELECT data->>'DisplayName' FROM documents WHERE collection = 'AccountInfo'")
[ "$name" = "Server Player" ] || fail "the account's name is '$name'"
entries=$(server_sql \
  "SELECT jsonb_array_length(data->'MediumDailyGroup'->'DailyEntries') FROM documents WHERE collection = 'DailyInfos'")
[ "$entries" = "1" ] || fail "the medium daily's entries on the server: '$entries'"
rows=$(server_sql "SELECT count(*) FROM documents WHERE collection = 'MediumDailyLeaderboard'")
[ "$rows" = "1" ] || fail "leaderboard rows on the server: $rows"
secret="$work/data/device-secret"
[ -f "$secret" ] || fail "no device secret file"
[ "$(stat -c %a "$secret")" = "600" ] || fail "the secret file's mode is $(stat -c %a "$secret")"
grep -q "\"AccountID\":\"$account\"" "$secret" || fail "the secret file names another account"
secret_text=$(sed -n 's/.*"Secret":"\([^"]*\)".*/\1/p' "$secret")
[ -n "$secret_text" ] || fail "the secret file holds no secret"
if grep -rqsF "$secret_text" "$work/data/preferences.json" "$work/game.log"; then
  fail "the secret is also in the preferences or the log"
fi
echo "PASSED: account $account on the server with its daily"
