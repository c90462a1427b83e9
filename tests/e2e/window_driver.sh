# Drives the game's real window on a virtual X display: sourced by the
# end-to-end test and by tools/measure_desktop.sh.
#
# The caller sets `work` (a scratch folder it removes) and defines
# `fail MESSAGE`. Positions are canvas units of the 1080 x 1920 reference
# canvas; the ones below are the register screen's, the main menu's, the
# daily screen's and the tile-drag board's layout. On a window of 9:16 or
# wider the canvas is 1920 high and the content stays centred in it, so a
# point lands where the reference canvas, scaled to fit and centred, puts it;
# a taller window moves the screens' parts apart and is not driven here.

driver_xvfb_pid=""
driver_game_pid=""
driver_window=""

# The register screen: the name field and the create button, with a plain
# spot of that button and its colour (the primary green).
readonly DRIVER_NAME_FIELD=(540 990)
readonly DRIVER_CREATE_BUTTON=(540 1435)
readonly DRIVER_CREATE_SPOT=(300 1435 28 128 68)
# The main menu's daily button (a plain spot of it, the same green), the
# daily screen's difficulty tabs (Easy's centre, and the pitch to the next)
# and its play button, which keeps to the bottom of the window.
readonly DRIVER_MENU_DAILY=(540 775)
readonly DRIVER_MENU_DAILY_SPOT=(200 775 28 128 68)
readonly DRIVER_DAILY_TABS_Y=390
readonly DRIVER_DAILY_EASY_TAB_X=220
readonly DRIVER_DAILY_TAB_PITCH=320
readonly DRIVER_DAILY_PLAY=(540 1630)
# A plain spot of the play button (green while the daily can be played),
# and the countdown beside "NEXT WORD IN" above it: left, top, width, height.
readonly DRIVER_DAILY_PLAY_SPOT=(200 1630 28 128 68)
readonly DRIVER_DAILY_COUNTDOWN=(620 1435 300 90)
# The finished round's popup: its BACK button, and a plain spot of that
# button with its colour (the secondary blue).
readonly DRIVER_POPUP_BACK=(310 1790)
readonly DRIVER_POPUP_BACK_SPOT=(200 1790 14 102 145)
readonly DRIVER_SUBMIT=(540 1740)
readonly DRIVER_TUTORIAL_CLOSE=(540 1380)
# A plain spot of the open tutorial's panel, and the panel's colour.
readonly DRIVER_TUTORIAL_PANEL=(100 440 245 245 250)
readonly DRIVER_BANK_ROWS=(QWERTYUIOP ASDFGHJKL ZXCVBNM)

# Starts Xvfb on a display it picks itself and exports DISPLAY. The screen
# is DRIVER_SCREEN (WIDTHxHEIGHTxDEPTH) when set.
driver_start_display() {
  rm -f "$work/display"
  # -noreset: a program that opens the display right after another closed it
  # must not meet a server in the middle of its reset.
  Xvfb -displayfd 3 -screen 0 "${DRIVER_SCREEN:-1280x1400x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  driver_xvfb_pid=$!
  local t
  for ((t = 0; t < 50; t++)); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Runs COMMAND... (the game, possibly under a measuring tool) in the
# background with software GL and no sound device; its output goes to
# $work/game.log. Sets driver_game_pid to the game's own PID, found by its
# window, and reads the window's geometry.
driver_start_game() {
  XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$@" >"$work/game.log" 2>&1 &
  driver_launcher_pid=$!
  driver_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zirurize$' | head -n1) || true
  [ -n "$driver_window" ] || fail "no window of the game appeared"
  driver_game_pid=$(xdotool getwindowpid "$driver_window")
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$driver_window")"
  # The reference canvas at the largest scale that fits, centred.
  read -r driver_scale driver_offset_x driver_offset_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    printf "%f %f %f\n", s, (w - 1080 * s) / 2, (h - 1920 * s) / 2 }')
}

# Ends the game by its PID.
driver_stop_game() {
  if [ -n "$driver_game_pid" ]; then
    kill "$driver_game_pid" 2>/dev/null || true
    wait "$driver_launcher_pid" 2>/dev/null || true
    driver_game_pid=""
  fi
}

# Ends the game and the display.
driver_stop() {
  driver_stop_game
  if [ -n "$driver_xvfb_pid" ]; then
    kill "$driver_xvfb_pid" 2>/dev/null || true
    wait "$driver_xvfb_pid" 2>/dev/null || true
    driver_xvfb_pid=""
  fi
}

driver_window_point() {
  awk -v x="$1" -v y="$2" -v s="$driver_scale" -v ox="$driver_offset_x" -v oy="$driver_offset_y" \
    'BEGIN { printf "%d %d\n", ox + x * s, oy + y * s }'
}

driver_click() {
  local x y
  read -r x y < <(driver_window_point "$1" "$2")
  xdotool mousemove --window "$driver_window" "$x" "$y" click 1
  sleep 0.15
}

driver_click_letter() {
  local r i row
  for r in 0 1 2; do
    row=${DRIVER_BANK_ROWS[$r]}
    for ((i = 0; i < ${#row}; i++)); do
      if [ "${row:$i:1}" = "$1" ]; then
        driver_click "$(awk -v i="$i" -v n="${#row}" 'BEGIN { print 540 + (i - (n - 1) / 2) * 104 }')" $((1250 + r * 140))
        return
      fi
    done
  done
  fail "no spawner for $1"
}

# Taps the word's letters and the submit button.
driver_submit_word() {
  local k
  for ((k = 0; k < ${#1}; k++)); do driver_click_letter "${1:$k:1}"; done
  driver_click "${DRIVER_SUBMIT[@]}"
}

# Types the word and Enter on the physical keyboard (XTEST, to the window
# under the pointer).
driver_type_word() {
  local k keys=()
  for ((k = 0; k < ${#1}; k++)); do keys+=("${1:$k:1}"); done
  xdotool mousemove --window "$driver_window" 10 10
  xdotool key --delay 120 "${keys[@],,}" Return
}

# "R G B" of the window's pixel at a canvas point, read from an xwd dump.
driver_pixel() {
  local x y
  read -r x y < <(driver_window_point "$1" "$2")
  xwd -id "$driver_window" -silent >"$work/window.xwd" 2>/dev/null || return 1
  local -a header bytes
  read -r -a header < <(od -An -v -tu4 --endian=big -N100 -w100 "$work/window.xwd")
  # header_size, byte_order, bits_per_pixel, bytes_per_line, ncolors; a colour entry is 12 bytes.
  local at=$((header[0] + header[19] * 12 + y * header[12] + x * header[11] / 8))
  read -r -a bytes < <(od -An -v -tu1 -j "$at" -N3 "$work/window.xwd")
  if [ "${header[7]}" -eq 0 ]; then echo "${bytes[2]} ${bytes[1]} ${bytes[0]}"; else echo "${bytes[*]}"; fi
}

# Waits up to TRIES quarter seconds for the pixel at (X, Y) to be within 6
# of (R, G, B).
driver_wait_for_colour() {
  local x=$1 y=$2 r=$3 g=$4 b=$5 tries=$6 t pr="" pg="" pb=""
  for ((t = 0; t < tries; t++)); do
    read -r pr pg pb < <(driver_pixel "$x" "$y") || true
    if [ -n "$pb" ] && [ $((pr - r)) -le 6 ] && [ $((r - pr)) -le 6 ] && [ $((pg - g)) -le 6 ] &&
      [ $((g - pg)) -le 6 ] && [ $((pb - b)) -le 6 ] && [ $((b - pb)) -le 6 ]; then
      return 0
    fi
    sleep 0.25
  done
  echo "pixel at canvas ($x, $y) is ${pr:-?} ${pg:-?} ${pb:-?}, not $r $g $b"
  return 1
}

# A fresh data folder opens on the register screen: types NAME into its
# field and creates the account.
driver_register() {
  driver_wait_for_colour "${DRIVER_CREATE_SPOT[@]}" 40 || fail "the register screen did not open"
  driver_click "${DRIVER_NAME_FIELD[@]}"
  xdotool type --delay 60 "$1"
  driver_click "${DRIVER_CREATE_BUTTON[@]}"
}

driver_wait_for_main_menu() {
  driver_wait_for_colour "${DRIVER_MENU_DAILY_SPOT[@]}" 60 || fail "the main menu did not open"
  # The cover fades away after the menu is drawn below it.
  sleep 1
}

# From the main menu: the daily screen on the tab of DIFFICULTY (0 easy,
# 1 medium, 2 hard).
driver_open_daily() {
  driver_click "${DRIVER_MENU_DAILY[@]}"
  sleep 0.5
  driver_click $((DRIVER_DAILY_EASY_TAB_X + $1 * DRIVER_DAILY_TAB_PITCH)) "$DRIVER_DAILY_TABS_Y"
  sleep 0.3
}

# From the main menu: the daily of DIFFICULTY.
driver_play_daily() {
  driver_open_daily "$1"
  driver_click "${DRIVER_DAILY_PLAY[@]}"
}

# A finished round's popup: once it shows, its BACK button goes to the main menu.
driver_leave_round() {
  driver_wait_for_colour "${DRIVER_POPUP_BACK_SPOT[@]}" 40 || fail "the finished round's popup did not show"
  driver_click "${DRIVER_POPUP_BACK[@]}"
}

# The text on a dark band in the canvas rectangle LEFT TOP WIDTH HEIGHT, as
# tesseract reads it; TESSERACT_OPTIONS... after that (a page mode, a set of
# characters). Needs `driver_window_shot`, the path of tests/e2e's window_shot.
driver_read_text() {
  local left top right bottom
  read -r left top < <(driver_window_point "$1" "$2")
  read -r right bottom < <(driver_window_point $(($1 + $3)) $(($2 + $4)))
  shift 4
  xwd -id "$driver_window" -silent >"$work/text.xwd" || return 1
  "$driver_window_shot" text "$work/text.xwd" "$left" "$top" $((right - left)) $((bottom - top)) "$work/text.png" || return 1
  tesseract "$work/text.png" - "$@" 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d'
}

# A fresh data folder's first round opens the tutorial; once its panel is
# fully shown, its button closes it.
driver_close_tutorial() {
  driver_wait_for_colour "${DRIVER_TUTORIAL_PANEL[@]}" 80 || fail "the tutorial did not open"
  driver_click "${DRIVER_TUTORIAL_CLOSE[@]}"
  sleep 1.5
}
