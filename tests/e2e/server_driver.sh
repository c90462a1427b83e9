# Starts a store server for an end-to-end test: sourced after window_driver.sh.
# A fresh database of the test cluster (`cluster`, its data folder), the
# schema applied, one server process on a free port of 127.0.0.1; sets
# `server_port`. The caller sets `work` and defines `fail MESSAGE`, and calls
# server_stop on its way out.

server_pid=""
server_database="zre2e_$$"
server_port=""

server_psql() { psql -h "$cluster" -U postgres -X -A -t -q "$@"; }
server_sql() { server_psql -d "$server_database" -c "$1"; }

server_start() {
  server_psql -d postgres -c "CREATE DATABASE $server_database" || fail "the test cluster is not running in $cluster"
  local conninfo="host=$cluster user=postgres dbname=$server_database"
  "$1" --apply-schema --database "$conninfo" >"$work/schema.log" 2>&1 || fail "the schema: $(cat "$work/schema.log")"
  ZR_ADMIN_KEY=e2e-admin ZR_OPERATOR_KEY=e2e-operator \
    "$1" --port 0 --database "$conninfo" --threads 2 --db-threads 2 >"$work/server.out" 2>"$work/server.log" &
  server_pid=$!
  local t
  for ((t = 0; t < 100; t++)); do
    server_port=$(sed -n 's/.*listening on .*:\([0-9][0-9]*\).*/\1/p' "$work/server.out" | head -n1)
    [ -n "$server_port" ] && return
    sleep 0.1
  done
  fail "the server did not start"
}

server_stop() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  server_psql -d postgres -c "DROP DATABASE IF EXISTS $server_database WITH (FORCE)" >/dev/null 2>&1 || true
}
