#!/usr/bin/env bash
# Kills a writing game process mid-write, again and again, and reports how many
# runs left a file that fails PRAGMA integrity_check or lost an acknowledged
# write. Usage: tools/store_kill_soak.sh [runs]   (default 1000; target: 0 failures)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target store_kill_soak >/dev/null
exec build/bench/store/store_kill_soak "${1:-1000}"
