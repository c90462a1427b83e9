#!/usr/bin/env bash
# The remote store's crash check against a live server on loopback: a writing
# process is killed with SIGKILL each cycle (the server too, in about one
# cycle of four), then the device's file is opened again and its queue sent;
# prints how many acknowledged writes are missing from the database and how
# many arrived more than once. Both figures should be 0.
# Usage: tools/remote_kill_soak.sh [cycles] [seed]   (default 1000 cycles)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j8 --target remote_kill_soak zirurize-server >/dev/null
cluster=$(mktemp -d /tmp/zirurize-soak.XXXXXX)
trap 'bash tools/pg_test_cluster.sh stop "$cluster" >/dev/null 2>&1 || true; rm -rf "$cluster"' EXIT
bash tools/pg_test_cluster.sh start "$cluster" >/dev/null
ZR_TEST_PG_HOST="$cluster/data" build/tests/server/remote_kill_soak "${1:-1000}" "${2:-1}"
