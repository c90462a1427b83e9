#!/usr/bin/env bash
# Runs the store server: installs what is missing, builds zirurize-server,
# creates a PostgreSQL cluster in the data folder when there is none, starts it
# on loopback (a Unix socket in the folder, and 127.0.0.1:PG_PORT with the
# password in DATA/password), prepares the database, and starts N server
# processes sharing one port (SO_REUSEPORT). Ctrl-C (or SIGTERM) stops the
# servers and the cluster.
#
#   tools/run_server.sh [--data DIR] [--port N] [--pg-port N] [--processes N]
#                       [--issuer-key PEM] [--build DIR]
#
# The operator and admin keys are made once, at random, in DATA/operator.key
# and DATA/admin.key (readable by the owner only) and handed to the servers
# through their environment.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/pg_common.sh

data=${XDG_DATA_HOME:-$HOME/.local/share}/zirurize-server
port=8080
pg_port=54329
processes=$(nproc)
issuer_key=""
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --data) data=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --pg-port) pg_port=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    --issuer-key) issuer_key=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done

bash tools/install_deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target zirurize-server
server="$build/server/zirurize-server"

mkdir -p "$data/logs"
data=$(cd "$data" && pwd)
pg_data=$(pg_data_folder "$data/pg" /var/lib/zirurize-server)
pg_init_cluster "$pg_data" "$pg_port" yes
pg_start "$pg_data"
[ -f "$(dirname "$pg_data")/password" ] && [ ! -f "$data/password" ] && cp "$(dirname "$pg_data")/password" "$data/password"
psql_cmd=(psql -h "$pg_data" -p "$pg_port" -U postgres -d postgres -qtA)
if [ "$("${psql_cmd[@]}" -c "SELECT 1 FROM pg_database WHERE datname = 'zirurize'")" != 1 ]; then
  "${psql_cmd[@]}" -c "CREATE DATABASE zirurize"
fi
conninfo="host=$pg_data port=$pg_port user=postgres dbname=zirurize connect_timeout=3"

for key in operator admin; do
  if [ ! -s "$data/$key.key" ]; then
    (umask 077; head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$data/$key.key")
  fi
done
export ZR_OPERATOR_KEY ZR_ADMIN_KEY
ZR_OPERATOR_KEY=$(cat "$data/operator.key")
ZR_ADMIN_KEY=$(cat "$data/admin.key")

"$server" --apply-schema --database "$conninfo"

# A network thread per core in all, and four database threads per core for
# the writes and counts (document reads go on each network thread's own
# connection). Each process connects its database threads, one connection per
# network thread and one listener: well within the cluster's 300.
threads=$(( $(nproc) / processes ))
[ "$threads" -lt 1 ] && threads=1
db_threads=$(( 4 * $(nproc) / processes ))
[ "$db_threads" -gt 16 ] && db_threads=16
[ "$db_threads" -lt 2 ] && db_threads=2
extra=()
[ -n "$issuer_key" ] && extra+=(--issuer-key "$issuer_key")

pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pg_stop "$pg_data" fast
}
trap 'stop_all; exit 0' INT TERM

for i in $(seq 1 "$processes"); do
  "$server" --port "$port" --database "$conninfo" --threads "$threads" --db-threads "$db_threads" "${extra[@]}" \
    >"$data/logs/server-$i.out" 2>"$data/logs/server-$i.log" &
  pids+=($!)
done
echo "$processes zirurize-server processes on 127.0.0.1:$port (logs in $data/logs)"
echo "PostgreSQL: socket in $pg_data, 127.0.0.1:$pg_port (password in $data/password)"
echo "operator and admin keys: $data/operator.key, $data/admin.key"
wait
