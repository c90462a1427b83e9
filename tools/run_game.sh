#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on its embedded defaults.
# Arguments are passed to the game: tools/run_game.sh --help lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build-game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRURIZE_BENCH=OFF >/dev/null
cmake --build build-game --target zirurize
exec ./build-game/app/zirurize "$@"
