#!/usr/bin/env bash
# Kills a writing process mid-write, again and again, and reports how many runs
# left a file that fails PRAGMA integrity_check or lost an acknowledged write;
# then kills the game while it signs a player up, logs in and ends rounds, and
# reports how many runs left records that disagree (an account missing
# documents, coins vs entries, leaderboard rows vs records) or lost a round.
# Usage: tools/store_kill_soak.sh [runs]   (default 1000 of each; target: 0 failures)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target store_kill_soak >/dev/null
exec build/bench/store/store_kill_soak "${1:-1000}"
