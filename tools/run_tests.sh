#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal
# build, and under AddressSanitizer + UndefinedBehaviorSanitizer. Benchmarks are
# built in the normal build (they are not run here; see bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZIRURIZE_SANITIZE=ON -DZIRURIZE_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/e2e/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
