#!/usr/bin/env bash
# The remote store's figures against a live server on loopback: the main
# thread's cost of a round's write-back (server up and down) and the time the
# queue of an hour offline takes to reach the server. A throw-away cluster in
# a temp folder; everything stops by itself.
# Usage: tools/bench_remote_store.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j8 --target remote_store_bench zirurize-server >/dev/null
cluster=$(mktemp -d /tmp/zirurize-remote-bench.XXXXXX)
trap 'bash tools/pg_test_cluster.sh stop "$cluster" >/dev/null 2>&1 || true; rm -rf "$cluster"' EXIT
bash tools/pg_test_cluster.sh start "$cluster" >/dev/null
ZR_TEST_PG_HOST="$cluster/data" "$build/bench/remote/remote_store_bench"
