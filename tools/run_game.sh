#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on its embedded defaults.
# Arguments are passed to the game: tools/run_game.sh --help lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRURIZE_BENCH=OFF >/dev/null
cmake --build build --target zirurize
exec ./build/app/zirurize "$@"
