#!/usr/bin/env bash
# Measures the desktop game's figures on a virtual X display with software
# GL (Mesa llvmpipe), and prints them beside their targets:
#   idle CPU on the register screen   < 1 % of a core, over 10 s
#   CPU while a guess is revealed     < 10 % of a core
#   frame time at 1080 x 1920         < 4 ms (bench/sdl's BM_DrawBoard)
#   start to the first drawn frame    < 300 ms (hyperfine, --quit-after-first-frame)
#   resident memory                   < 64 MB (/usr/bin/time -v and /proc)
# CPU is read from /proc/PID/stat (user + system ticks) over each window.
#
# Usage: tools/measure_desktop.sh [BUILD_DIR]   (default: build; build it
# RelWithDebInfo or Release with -DZIRURIZE_BENCH=ON first)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game=$build/app/zirurize
bench=$build/bench/sdl/sdl_bench
[ -x "$game" ] || { echo "no game at $game; build the zirurize target first"; exit 1; }
for tool in Xvfb xdotool xwd hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; tools/install_deps.sh installs it"; exit 1; }
done

work=$(mktemp -d)
# shellcheck source=../tests/e2e/window_driver.sh
source "$root/tests/e2e/window_driver.sh"
trap 'driver_stop; rm -rf "$work"' EXIT
fail() {
  echo "measurement failed: $1"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Percent of one core PID used over SECONDS.
cpu_percent() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$2"
  after=$(cpu_ticks "$1")
  awk -v d=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}
memory_mb() { awk -v key="$2:" '$1 == key { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
row() { printf "  %-40s %14s   (target %s)\n" "$1" "$2" "$3"; }

export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
driver_start_display
echo "Zirurize desktop figures: $(basename "$build"), display $DISPLAY, software GL"

# Start-up: a fresh data folder (an account is made), then warm starts.
/usr/bin/time -v -o "$work/first.txt" "$game" --data "$work/startup" --quit-after-first-frame >/dev/null 2>&1
first=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); printf "%.0f ms", 1000 * (p[n] + 60 * p[n - 1]) }' "$work/first.txt")
# Mean ± deviation of warm starts of the game with extra FLAGS..., and the
# peak resident memory of one of them.
warm_start() {
  hyperfine --style none --warmup 2 --runs 10 --export-json "$work/startup.json" \
    "'$game' --data '$work/startup' --quit-after-first-frame $*" >/dev/null 2>&1
  awk -F': ' '/"mean"/ { m = $2 } /"stddev"/ { s = $2 } END {
    gsub(",", "", m); gsub(",", "", s); printf "%.0f ± %.0f ms", 1000 * m, 1000 * s }' "$work/startup.json"
  /usr/bin/time -f " | %M" -o "$work/peak.txt" "$game" --data "$work/startup" --quit-after-first-frame "$@" >/dev/null 2>&1
  awk -F'|' '{ printf " | %.0f MB peak", $2 / 1024 }' "$work/peak.txt"
}
row "start to first frame (fresh data)" "$first" "< 300 ms"
row "start to first frame (warm, mean)" "$(warm_start)" "< 300 ms, < 64 MB"

# Idle on the register screen of a fresh data folder.
driver_start_game /usr/bin/time -v -o "$work/idle-time.txt" "$game" --data "$work/idle"
sleep 3  # the word lists load and the first frames settle
row "idle CPU, register screen, 10 s" "$(cpu_percent "$driver_game_pid" 10) %" "< 1 %"
row "resident memory, register screen" "$(memory_mb "$driver_game_pid" VmRSS) MB" "< 64 MB"
row "  of it private (heap, buffers)" "$(memory_mb "$driver_game_pid" RssAnon) MB" "-"
row "  of it shared libraries (file-backed)" "$(memory_mb "$driver_game_pid" RssFile) MB" "-"
driver_stop_game
register_peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }' "$work/idle-time.txt")
row "peak resident memory, register screen" "$register_peak" "< 64 MB"

# A reveal on the tile-drag board: five tiles turn over 2.5 s from the
# press, then the guess flies 2 s to its history row. LABEL names the setup.
board_figures() {
  rm -rf "$work/round"
  driver_start_game /usr/bin/time -v -o "$work/round-time.txt" "$game" --data "$work/round" --round daily --difficulty medium
  # --round opens the round as soon as the new account is in.
  driver_register "Measure"
  driver_close_tutorial
  sleep 2
  row "idle CPU, board waiting, 5 s$1" "$(cpu_percent "$driver_game_pid" 5) %" "< 1 %"
  driver_submit_word SLATE
  row "CPU while a guess is revealed, 2.4 s$1" "$(cpu_percent "$driver_game_pid" 2.4) %" "< 10 %"
  row "CPU while it flies to its row, 2 s$1" "$(cpu_percent "$driver_game_pid" 2) %" "< 10 %"
  driver_stop_game
  row "peak resident memory, board$1" "$(awk -F': ' '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }' "$work/round-time.txt")" "< 64 MB"
}
board_figures ""

# What dominates start-up and memory: the same start without the music
# (decoded whole at start-up) and without GL (SDL's own software renderer).
mkdir -p "$work/assets-no-music/sounds"
cp -r "$root/assets/." "$work/assets-no-music/"
rm -f "$work/assets-no-music/sounds/music/"*
row "  the same without music files" "$(warm_start --assets "$work/assets-no-music")" "-"
row "  the same without GL (SDL software)" "$(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 warm_start)" "-"
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 board_figures ", no GL"

# Drawing one full frame of a 150-object board with text. Wall time is the
# figure: Mesa's software rasteriser draws on worker threads, which the main
# thread's CPU time leaves out.
bench_row() {
  SDL_VIDEODRIVER=$1 "$bench" --benchmark_filter="$2" --benchmark_format=csv 2>/dev/null >"$work/bench.csv" || true
  local name real cpu unit
  while IFS=, read -r name _ real cpu unit _; do
    if [ "${name//\"/}" = "$3" ] && [ -z "$real" ]; then
      row "$4, $1" "not measured (the benchmark failed)" "$5"
    elif [ "${name//\"/}" = "$3" ]; then
      row "$4, $1" "$(printf "%.2f %s wall, %.2f main thread" "$real" "$unit" "$cpu")" "$5"
    fi
  done <"$work/bench.csv"
}
if [ -x "$bench" ]; then
  for driver in offscreen x11; do
    bench_row "$driver" BM_DrawBoard BM_DrawBoard/rewrite_text:0 "frame 1080x1920, text unchanged" "< 4 ms"
    bench_row "$driver" BM_DrawBoard BM_DrawBoard/rewrite_text:1 "frame 1080x1920, all text new" "< 4 ms"
    bench_row "$driver" BM_UnchangedFrame BM_UnchangedFrame "idle frame (nothing drawn)" "-"
  done
else
  echo "  (no $bench: configure with -DZIRURIZE_BENCH=ON for the frame-time figure)"
fi
