#!/usr/bin/env bash
# Shared by run_server.sh and pg_test_cluster.sh: create, start and stop a
# PostgreSQL cluster that lives in one folder and listens on loopback only.
# initdb and postgres refuse to run as root, so as root the cluster belongs to
# the "postgres" system user (created by the postgresql package).

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

pg_owner_user() {
  if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

# Runs a PostgreSQL program as the cluster's owner.
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# pg_data_folder WANTED FALLBACK: where the cluster's data folder can live.
# As root the cluster belongs to "postgres", which must reach the folder; when
# it cannot (a parent readable by root only, like /root or a private temp
# folder), or when the path is too long for the Unix socket in it, the data
# goes under FALLBACK and WANTED becomes a link to it.
pg_data_folder() {
  local wanted=$1 fallback=$2
  mkdir -p "$(dirname "$wanted")"
  local reachable=yes
  [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$(dirname "$wanted")" && reachable=no
  if [ "$reachable" = yes ] && [ ${#wanted} -le 80 ]; then
    echo "$wanted"
    return 0
  fi
  local real
  real="$fallback/$(printf '%s' "$(cd "$(dirname "$wanted")" && pwd -P)/$(basename "$wanted")" | md5sum | cut -c1-16)"
  mkdir -p "$fallback"
  chmod 755 "$fallback"
  [ -L "$wanted" ] || ln -sfn "$real" "$wanted"
  echo "$real"
}

# pg_init_cluster DATA PORT TCP: creates the cluster when DATA holds none.
# The Unix socket lives in DATA itself; TCP is "yes" for 127.0.0.1:PORT, else
# no TCP at all. Local socket connections are trusted: the folder is readable
# by the owner only. TCP needs the password in DATA/../password (SCRAM).
pg_init_cluster() {
  local data=$1 port=$2 tcp=$3
  if [ -f "$data/PG_VERSION" ]; then return 0; fi
  mkdir -p "$data"
  chmod 700 "$data"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$data"
  local pwfile
  pwfile=$(mktemp)
  head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$pwfile"
  pg_as_owner "$PG_BIN/initdb" -D "$data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
    --pwfile="$pwfile" --no-sync -E UTF8 --locale=C.UTF-8 >/dev/null
  [ "$tcp" = yes ] && cp "$pwfile" "$(dirname "$data")/password"
  rm -f "$pwfile"
  local listen="''"
  [ "$tcp" = yes ] && listen="'127.0.0.1'"
  cat >> "$data/postgresql.conf" <<CONF
# Written by tools/pg_common.sh
listen_addresses = $listen
port = $port
unix_socket_directories = '$(cd "$data" && pwd -P)'
max_connections = 300
shared_buffers = 256MB
# The default of 1 GB of WAL between checkpoints means a checkpoint every few
# seconds under a busy write load: each one stalls writers while it flushes,
# and after each every page written goes whole into the WAL once more.
max_wal_size = 8GB
checkpoint_timeout = 15min
# A new WAL file is written as records come rather than filled with zeros
# first: a commit that needs the next file waited (and every commit behind it)
# while 16 MB of zeros went to disk, a stall of milliseconds every few seconds
# under write-backs, until checkpoints have old files to reuse. The data is as
# durable either way: the WAL is flushed with fdatasync.
wal_init_zero = off
CONF
}

# pg_start DATA: starts the cluster and waits until it accepts connections.
pg_start() {
  local data=$1
  if pg_as_owner "$PG_BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then return 0; fi
  pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 start >/dev/null
}

# pg_stop DATA [MODE]: fast by default; "immediate" stops without a checkpoint.
pg_stop() {
  local data=$1 mode=${2:-fast}
  [ -f "$data/PG_VERSION" ] || return 0
  pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -m "$mode" -w -t 60 stop >/dev/null 2>&1 || true
}
