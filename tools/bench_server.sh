#!/usr/bin/env bash
# Measures the store server beside pgbench on the same PostgreSQL cluster:
# a throw-away cluster (durable settings, Unix socket only) in a temp folder,
# ROWS leaderboard rows seeded straight into the table (account-like IDs:
# five symbols of 0-9A-Z, spread as real ones are), PROCESSES server
# processes on one port, then bench/server's load client for reads, writes,
# rank counts and top-20 queries (each at its peak, then at a fixed rate of
# half that peak for its p50/p99 there). pgbench -S (select-only) runs right
# after the reads and again after the top 20s, -N (simple updates) right
# after the write-backs, with the same number of connections and threads as
# the load client (one thread per connection), and each load's peak is
# printed as a share of the pgbench run beside it. Each load, pgbench's too,
# first runs unmeasured for WARMUP seconds: the figures are of the steady
# state, not of the first seconds after the seeding's checkpoint, when every
# page written goes whole into the WAL and the daily records' table starts
# to grow. The machine's load average is printed before each step: the
# figures are only as steady as the machine. Everything stops by itself.
#
#   tools/bench_server.sh [BUILD_DIR] [ROWS] [PROCESSES] [CONNECTIONS] [SECONDS] [WARMUP]
#   BENCH_SERVER_FLAGS: flags of each server process (default: eight network
#   threads, so that each serves two of the load's connections and sends
#   their reads on its own database connection, and sixteen database
#   threads, so that the two processes together hold a database connection
#   per load connection for the writes, as pgbench does). A few
#   processes of several threads each: the kernel spreads connections over
#   processes by a hash, and with only 32 busy connections many one-thread
#   processes end up uneven.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/pg_common.sh
build=${1:-build}
rows=${2:-1000000}
processes=${3:-2}
connections=${4:-32}
seconds=${5:-8}
warmup=${6:-10}
port=${BENCH_PORT:-18931}

cmake --build "$build" --target zirurize-server server_load >/dev/null
folder=$(mktemp -d /tmp/zr-bench.XXXXXX)
chmod 755 "$folder"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pg_stop "$folder/data" fast
  rm -rf "$folder"
}
trap cleanup EXIT

pg_init_cluster "$folder/data" 5432 no
pg_start "$folder/data"
psql_cmd=(psql -h "$folder/data" -U postgres -qtA -v ON_ERROR_STOP=1)
"${psql_cmd[@]}" -d postgres -c "CREATE DATABASE zirurize" -c "CREATE DATABASE pgbench"
conninfo="host=$folder/data user=postgres dbname=zirurize"
"$build/server/zirurize-server" --apply-schema --database "$conninfo"

echo "seeding $rows leaderboard rows..."
"${psql_cmd[@]}" -d zirurize <<SQL
ALTER TABLE documents DISABLE TRIGGER documents_changed;
INSERT INTO documents (collection, id, version, data)
  SELECT 'EasyDailyLeaderboard', convert_to(code, 'UTF8'), 1,
         jsonb_build_object('DisplayName', code, 'BestStreak', (random() * 200)::int, 'ThemeID', 1)
  FROM (SELECT string_agg(substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ',
                                 ((i::bigint * 7919) % 60466176 / (36 ^ k)::bigint % 36)::int + 1, 1), '' ORDER BY k DESC) AS code
        FROM generate_series(0, $rows - 1) AS i, generate_series(0, 4) AS k GROUP BY i) AS ids;
ALTER TABLE documents ENABLE TRIGGER documents_changed;
DELETE FROM value_counts WHERE collection = 'EasyDailyLeaderboard' AND field = 'BestStreak';
DELETE FROM tie_counts WHERE collection = 'EasyDailyLeaderboard' AND field = 'BestStreak';
INSERT INTO value_counts SELECT 'EasyDailyLeaderboard', 'BestStreak', "r:BestStreak", count(*) FROM documents
  WHERE collection = 'EasyDailyLeaderboard' AND "r:BestStreak" IS NOT NULL GROUP BY 3;
INSERT INTO tie_counts SELECT 'EasyDailyLeaderboard', 'BestStreak', "r:BestStreak", substring(id from 1 for 2), count(*)
  FROM documents WHERE collection = 'EasyDailyLeaderboard' AND "r:BestStreak" IS NOT NULL GROUP BY 3, 4;
VACUUM ANALYZE documents;
-- The writes measured below should not pay for the seeding's full-page images.
CHECKPOINT;
SQL

# The position of one row as the server asks for it: sums of the kept counts,
# and the few rows of its own tie bucket through the index.
echo "== a rank among $rows rows (EXPLAIN ANALYZE of the count the server runs) =="
"${psql_cmd[@]}" -d zirurize <<'SQL' | grep -E "Index|Scan|Execution Time|Aggregate" | sed -E 's/ +\(cost=[^)]*\)//'
EXPLAIN (ANALYZE, COSTS ON) SELECT 0::bigint
  + (SELECT COALESCE(SUM(n), 0) FROM value_counts WHERE collection = 'EasyDailyLeaderboard' AND field = 'BestStreak' AND value > 100)
  + (SELECT (SELECT COALESCE(SUM(n), 0) FROM tie_counts WHERE collection = 'EasyDailyLeaderboard' AND field = 'BestStreak'
             AND value = 100 AND bucket < substring('\x4d4e4f3030'::bytea from 1 for 2))
          + (SELECT count(*) FROM documents WHERE collection = 'EasyDailyLeaderboard' AND "r:BestStreak" = 100
             AND id < '\x4d4e4f3030'::bytea AND id >= substring('\x4d4e4f3030'::bytea from 1 for 2)));
SQL

admin_key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
for _ in $(seq 1 "$processes"); do
  ZR_ADMIN_KEY=$admin_key "$build/server/zirurize-server" --port "$port" --database "$conninfo" \
    ${BENCH_SERVER_FLAGS:---threads 8 --db-threads 16} >/dev/null 2>"$folder/server.log" &
  pids+=($!)
done
for _ in $(seq 1 100); do
  curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break
  sleep 0.1
done

load() { echo "   (load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores)"; }

# CPU ticks used so far, into $TICKS: by the server processes, by the
# cluster (postmaster and its backends, ended ones included through the
# postmaster's children times) and by this shell's ended children (the load
# clients, pgbench). Runs in the calling shell itself: `times` in a subshell
# would see only that subshell's children.
ticks() {
  local postmaster server=0 cluster=0 stat fields children
  postmaster=$(head -1 "$folder/data/postmaster.pid")
  for stat in /proc/[0-9]*/stat; do
    read -r -a fields 2>/dev/null <"$stat" || continue
    if [ "${fields[0]}" = "$postmaster" ]; then
      cluster=$((cluster + fields[13] + fields[14] + fields[15] + fields[16]))
    elif [ "${fields[3]}" = "$postmaster" ]; then
      cluster=$((cluster + fields[13] + fields[14]))
    fi
  done
  for pid in "${pids[@]}"; do
    read -r -a fields <"/proc/$pid/stat"
    server=$((server + fields[13] + fields[14]))
  done
  times >"$folder/times"
  children=$(awk -v hz="$(getconf CLK_TCK)" 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/);
    print int((u[1] * 60 + u[2] + s[1] * 60 + s[2]) * hz) }' "$folder/times")
  TICKS="$server $cluster $children"
}

# cpu_per REQUESTS BEFORE AFTER: where the CPU of one request went.
cpu_per() {
  local requests=$1 hz
  hz=$(getconf CLK_TCK)
  read -r -a a <<<"$2"
  read -r -a b <<<"$3"
  awk -v n="$requests" -v hz="$hz" -v s=$((b[0] - a[0])) -v p=$((b[1] - a[1])) -v c=$((b[2] - a[2])) 'BEGIN {
    f = 1e6 / hz / (n > 0 ? n : 1)
    printf "   CPU per request: server %.0f us, PostgreSQL %.0f us, client %.0f us\n", s * f, p * f, c * f }'
}

# Reads, ranks and top 20s are asked as a player would, with the device
# secret of an account of its own; the write-backs with the admin key, which
# stands for the many players who each write their own row.
player_secret=$(curl -sf -X POST "http://127.0.0.1:$port/v1/accounts" | sed -E 's/.*"Secret":"([0-9a-f]+)".*/\1/')

# load_client KIND SECONDS [RATE]: one load client run's line.
load_client() {
  local authorization="Bearer $player_secret"
  [ "$1" = write ] && authorization="Admin $admin_key"
  "$build/bench/server/server_load" "$port" "$authorization" "$1" "$connections" "$2" "$rows" ${3:+"$3"}
}

# run_load KIND [RATE]: one load client run, its line and its CPU per request.
run_load() {
  ticks
  local before=$TICKS
  load_client "$1" "$seconds" ${2:+"$2"} >"$folder/line"
  ticks
  cat "$folder/line"
  cpu_per "$(awk '{print $NF}' "$folder/line")" "$before" "$TICKS"
}

# run_pgbench MODE: pgbench's warm-up, then its measured run, its figures and
# its CPU per transaction; its transactions per second into $PGBENCH_TPS.
run_pgbench() {
  pgbench -h "$folder/data" -U postgres "$1" -c "$connections" -j "$connections" -T "$warmup" pgbench >/dev/null 2>&1
  load
  ticks
  local before=$TICKS out
  out=$(pgbench -h "$folder/data" -U postgres "$1" -c "$connections" -j "$connections" -T "$seconds" pgbench 2>/dev/null)
  ticks
  printf "pgbench %s: " "$1"
  grep -E "^(latency average|tps)" <<<"$out" | sed -E 's/ \(without initial connection time\)//' | tr '\n' ' '
  echo
  cpu_per "$(awk '/actually processed/ {print $NF}' <<<"$out")" "$before" "$TICKS" | sed 's/server [0-9]* us, //'
  PGBENCH_TPS=$(grep -oE "tps = [0-9.]+" <<<"$out" | awk '{print int($3)}')
}

pgbench -h "$folder/data" -U postgres -i -q -s 10 pgbench >/dev/null 2>&1
"${psql_cmd[@]}" -d pgbench -c "CHECKPOINT"  # as after the seeding above

# Each pgbench mode runs right after the load it is set against, so that the
# two meet the same machine: on a shared one, its load drifts within minutes.
echo "== zirurize-server: $processes processes, $connections connections, ${seconds}s each after ${warmup}s unmeasured, $rows rows;"
echo "   pgbench on the same cluster (scale 10), $connections connections and threads =="
for kind in read write rank top; do
  load_client "$kind" "$warmup" >/dev/null
  load
  peak=$(run_load "$kind")
  echo "$peak"
  rate=$(awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "requests/s") print int($i)}' <<<"$peak")
  run_load "$kind" "$((rate / 2))"
  case $kind in
    read | top) mode=-S ;;
    write) mode=-N ;;
    *) continue ;;
  esac
  run_pgbench "$mode"
  echo "   $kind at its peak: $((rate * 100 / PGBENCH_TPS)) % of pgbench $mode"
done
