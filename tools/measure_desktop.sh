#!/usr/bin/env bash
# Measures the desktop game on a virtual X display (Xvfb, Mesa's software GL,
# no graphics hardware) for each renderer, and prints every figure beside its
# goal and its baseline:
#   software  SDL's software renderer, which the game picks by itself on such
#             a machine (SDL_RENDER_DRIVER=software)
#   gl        SDL's OpenGL renderer on Mesa's llvmpipe (SDL_RENDER_DRIVER=opengl)
# Figures, goals and baselines:
#   CPU while a guess is revealed and while it flies   <= 10 % of a core at 540x960,
#     to its row, on the tile-drag board                <= 20 % at 1080x1920;
#                                                       baseline: the same with every
#                                                       frame drawn whole
#                                                       (ZIRURIZE_FULL_REDRAWS=1)
#   idle CPU, register screen 10 s and waiting board   <= 0.5 %
#     5 s
#   start to first present (warm): from the exec to    <= 250 ms; baseline: SDL alone
#     the "First frame shown at" line both print        opening a window and presenting
#     (--quit-after-first-frame); and the whole run       once (bench/sdl/sdl_window_alone)
#     to its exit (hyperfine)
#   resident memory on the board (peak, and while it   <= 64 MB; baseline: SDL alone
#     waits)                                            with one window
#   main-thread frame at 1080x1920 (bench/sdl): a tile <= 4 ms; baseline: the whole
#     turning over, a guess flying                      board drawn every frame
#   the redraw check per object, a gradient against a fill (bench/sdl): figures only
# CPU is read from /proc/PID/stat (user + system ticks) over each window.
# Screenshots of the board during and after a reveal, at both sizes, drawn
# only where it changed and drawn whole, go to SHOTS (default
# BUILD_DIR/desktop-shots) as PNG files; the settled ones are compared pixel
# for pixel.
#
# Usage: tools/measure_desktop.sh [BUILD_DIR]   (default: build; build it
# RelWithDebInfo or Release with -DZIRURIZE_BENCH=ON first)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game=$build/app/zirurize
bench=$build/bench/sdl/sdl_bench
alone=$build/bench/sdl/sdl_window_alone
shot=$build/tests/e2e/window_shot
shots=${SHOTS:-$build/desktop-shots}
for program in "$game" "$bench" "$alone" "$shot"; do
  [ -x "$program" ] || { echo "no $program; build with -DZIRURIZE_BENCH=ON first"; exit 1; }
done
for tool in Xvfb xdotool xwd hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; tools/install_deps.sh installs it"; exit 1; }
done

work=$(mktemp -d)
mkdir -p "$shots"
# A screen the tall window fits on, so that every button can be clicked.
export DRIVER_SCREEN=1280x2000x24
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
  awk -v d=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f %%", 100 * d / hz / s }'
}
memory_mb() { awk -v key="$2:" '$1 == key { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status"; }
peak_mb() { awk -F': ' '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }' "$1"; }
# FIGURE, VALUE, GOAL, BASELINE.
row() { printf "  %-46s %-16s %-10s %s\n" "$1" "$2" "$3" "$4"; }

export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
driver_start_display
echo "Zirurize desktop figures: $(basename "$build"), display $DISPLAY, no graphics hardware, Mesa software GL"

# Which renderer the game takes by itself, and whether GL was loaded for it.
driver_start_game "$game" --data "$work/auto"
sleep 2
if grep -qE 'libLLVM|swrast_dri|llvmpipe|libGLX_mesa' "/proc/$driver_game_pid/maps"; then
  echo "  renderer chosen by itself: GL (Mesa's GL is loaded)"
else
  echo "  renderer chosen by itself: software (no GL library loaded)"
fi
driver_stop_game

renderer_env() {
  case $1 in
    software) echo "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0" ;;
    gl) echo "SDL_RENDER_DRIVER=opengl" ;;
  esac
}
# Runs COMMAND... with renderer R's environment.
with_renderer() {
  local r=$1
  shift
  # shellcheck disable=SC2046
  (export $(renderer_env "$r") && "$@")
}

# Mean ± deviation over 10 warm starts (after 2) of COMMAND... from its exec
# to the first frame it shows.
first_present() {
  local i
  for ((i = 0; i < 12; i++)); do
    # shellcheck disable=SC2016
    bash -c 'echo "exec at $EPOCHREALTIME"; exec "$@"' _ "$@" 2>&1 |
      awk '/^exec at/ { start = $3 } /First frame shown at/ { printf "%.1f\n", 1000 * ($NF - start) }'
  done | tail -n 10 | awk '{ s += $1; q += $1 * $1; n++ } END {
    if (n == 0) { print "not measured"; exit }
    m = s / n; d = q / n - m * m; printf "%.0f ± %.0f ms", m, (d > 0 ? sqrt(d) : 0) }'
}
# The same for the whole run, start to exit (hyperfine).
whole_run() {
  hyperfine --style none --warmup 2 --runs 10 --export-json "$work/startup.json" "$*" >/dev/null 2>&1
  awk -F': ' '/"mean"/ { m = $2 } /"stddev"/ { s = $2 } END {
    gsub(",", "", m); gsub(",", "", s); printf "%.0f ± %.0f ms", 1000 * m, 1000 * s }' "$work/startup.json"
}

# The reveal on the tile-drag board in a window of SIZE for renderer R:
# five tiles turn over 2.5 s from the press, then the guess flies 2 s to its
# history row. MODE "kept" draws only what changed, "whole" every frame
# whole. Sets reveal_cpu, flight_cpu, board_idle, board_rss, board_peak and
# leaves shots NAME-during/-after.
board_run() {
  local r=$1 size=$2 mode=$3 name="$1-$2-$3" extra=""
  [ "$mode" = whole ] && extra="ZIRURIZE_FULL_REDRAWS=1"
  rm -rf "$work/round"
  # shellcheck disable=SC2046
  driver_start_game env $(renderer_env "$r") $extra /usr/bin/time -v -o "$work/round-time.txt" \
    "$game" --data "$work/round" --round daily --difficulty medium --window "$size"
  # --round opens the round as soon as the new account is in.
  driver_register "Measure"
  driver_close_tutorial
  sleep 2
  board_idle=$(cpu_percent "$driver_game_pid" 10)
  board_rss=$(memory_mb "$driver_game_pid" VmRSS)
  driver_submit_word SLATE
  reveal_cpu=$(cpu_percent "$driver_game_pid" 2.4)
  xwd -id "$driver_window" -silent >"$work/$name-during.xwd"
  flight_cpu=$(cpu_percent "$driver_game_pid" 1.8)
  sleep 3
  xwd -id "$driver_window" -silent >"$work/$name-after.xwd"
  driver_stop_game
  board_peak=$(peak_mb "$work/round-time.txt")
  "$shot" png "$work/$name-during.xwd" "$shots/$name-during.png"
  "$shot" png "$work/$name-after.xwd" "$shots/$name-after.png"
}

for r in software gl; do
  echo
  echo "[$r]                                          figure           goal       baseline"
  "$game" --data "$work/startup" --quit-after-first-frame >/dev/null 2>&1  # the account is made
  start=$(with_renderer "$r" first_present "$game" --data "$work/startup" --quit-after-first-frame)
  start_alone=$(with_renderer "$r" first_present "$alone" --quit-after-first-frame)
  row "start to first present (warm)" "$start" "<= 250 ms" "SDL alone: $start_alone"
  start=$(with_renderer "$r" whole_run "'$game' --data '$work/startup' --quit-after-first-frame")
  start_alone=$(with_renderer "$r" whole_run "'$alone' --quit-after-first-frame")
  row "  start to exit after it (hyperfine)" "$start" "-" "SDL alone: $start_alone"

  # shellcheck disable=SC2046
  rm -rf "$work/idle"
  driver_start_game env $(renderer_env "$r") "$game" --data "$work/idle"
  sleep 3  # the word lists load and the first frames settle
  row "idle CPU, register screen, 10 s" "$(cpu_percent "$driver_game_pid" 10)" "<= 0.5 %" "-"
  driver_stop_game
  # env runs it in its own place: $! is SDL alone itself.
  # shellcheck disable=SC2046
  env $(renderer_env "$r") "$alone" >/dev/null 2>&1 &
  alone_pid=$!
  sleep 1
  alone_rss=$(memory_mb "$alone_pid" VmRSS)
  alone_peak=$(memory_mb "$alone_pid" VmHWM)
  kill "$alone_pid"
  wait "$alone_pid" 2>/dev/null || true

  for size in 540x960 1080x1920; do
    goal="<= 10 %"
    [ "$size" = 1080x1920 ] && goal="<= 20 %"
    board_run "$r" "$size" whole
    whole_reveal=$reveal_cpu whole_flight=$flight_cpu
    board_run "$r" "$size" kept
    row "CPU while a guess is revealed, $size" "$reveal_cpu" "$goal" "whole frames: $whole_reveal"
    row "CPU while it flies to its row, $size" "$flight_cpu" "$goal" "whole frames: $whole_flight"
    row "idle CPU, board waiting, 10 s, $size" "$board_idle" "<= 0.5 %" "-"
    if [ "$size" = 540x960 ]; then
      row "resident memory on the board, peak" "$board_peak" "<= 64 MB" "SDL alone: $alone_peak"
      row "resident memory, board waiting" "$board_rss" "<= 64 MB" "SDL alone: $alone_rss"
    fi
    row "  settled board, changes only vs whole" "$("$shot" compare "$work/$r-$size-kept-after.xwd" \
      "$work/$r-$size-whole-after.xwd")" "0 differ" "-"
  done

  # One main-thread frame at 1080x1920 in a real window (bench/sdl); one run
  # for each benchmark, as each has counters of its own.
  rm -f "$work/bench.csv"
  for name in BM_TileFlip BM_GuessFlight BM_DrawBoard/rewrite_text:0 BM_UnchangedFrame BM_RedrawCheck BM_Background; do
    # shellcheck disable=SC2046
    env $(renderer_env "$r") SDL_VIDEODRIVER=x11 "$bench" --benchmark_format=csv --benchmark_filter="^$name" \
      2>/dev/null >"$work/bench-one.csv" || true
    cat "$work/bench-one.csv" >>"$work/bench.csv"
  done
  # Column COLUMN of benchmark NAME; counters by their header's name.
  bench_field() {
    awk -F, -v name="\"$1\"" -v column="$2" '$1 == "name" { for (i = 1; i <= NF; i++) head[$i] = i }
      $1 == name { print (column ~ /^[0-9]+$/ ? $column : $head["\"" column "\""]) }' "$work/bench.csv"
  }
  ms() { [ -n "$1" ] && printf "%.2f ms" "$1" || echo "not measured"; }
  whole_board=$(ms "$(bench_field BM_DrawBoard/rewrite_text:0 4)")
  for case in "BM_TileFlip:a tile turning over" "BM_GuessFlight:a guess flying up the board"; do
    name=${case%%:*}
    row "frame 1080x1920, ${case#*:}" "$(ms "$(bench_field "$name" 4)")" "<= 4 ms" "whole board: $whole_board"
  done
  row "  the same, wall time (GL draws on threads too)" "$(ms "$(bench_field BM_TileFlip 3)")" "-" \
    "whole board: $(ms "$(bench_field BM_DrawBoard/rewrite_text:0 3)")"
  row "frame with nothing to draw" "$(printf "%.3f us" "$(bench_field BM_UnchangedFrame 4)")" "-" "-"
  per_object() { printf "%.1f ns" "$(awk -v s="$(bench_field "$1" per_object)" 'BEGIN { print 1e9 * s }')"; }
  row "redraw check per object, 120 / 1200 objects" \
    "$(per_object BM_RedrawCheck/screens:1) / $(per_object BM_RedrawCheck/screens:10)" "few ns" "-"
  row "full-screen gradient, drawn whole" "$(ms "$(bench_field BM_Background/gradient:1 4)")" "<= fill" \
    "plain fill: $(ms "$(bench_field BM_Background/gradient:0 4)")"
done
echo
echo "Screenshots: $shots"
