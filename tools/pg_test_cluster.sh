#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests: start FOLDER creates a fresh
# one (removing any earlier one there) listening only on a Unix socket in
# FOLDER/data, with durability settings traded for speed; stop FOLDER stops it
# and removes it. The tests find it through FOLDER/data (see tests/server).
# halt FOLDER stops it at once, as a crash would (no checkpoint, data kept);
# resume FOLDER starts it again on the same data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_common.sh"

command=${1:-}
folder=${2:-}
if [ -z "$command" ] || [ -z "$folder" ]; then
  echo "usage: $0 start|stop|halt|resume FOLDER" >&2
  exit 2
fi
mkdir -p "$folder"
folder=$(cd "$folder" && pwd -P)
data=$(pg_data_folder "$folder/data" /tmp/zirurize-pg-test)

case "$command" in
  start)
    pg_stop "$data" immediate
    rm -rf "$data"
    pg_init_cluster "$data" 5432 no
    # A test cluster can lose everything on an OS crash; a process crash or an
    # immediate shutdown still keeps every commit (the WAL is written before a
    # commit is acknowledged).
    cat >> "$data/postgresql.conf" <<CONF
fsync = off
full_page_writes = off
max_connections = 500
shared_buffers = 128MB
CONF
    pg_start "$data"
    echo "test cluster running in $data"
    ;;
  stop)
    pg_stop "$data" fast
    rm -rf "$data" "$folder"
    ;;
  halt)
    pg_stop "$data" immediate
    ;;
  resume)
    pg_start "$data"
    ;;
  *)
    echo "usage: $0 start|stop|halt|resume FOLDER" >&2
    exit 2
    ;;
esac
