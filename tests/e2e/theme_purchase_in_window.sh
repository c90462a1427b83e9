#!/usr/bin/env bash
# Starts the game on a fresh data folder in the real window on a virtual X
# display, registers a player, gives the account 1,000 coins in the game's
# own store file while the game is closed (as coins earned on another device
# would arrive), then, with real mouse clicks, buys the Slate theme in the
# theme shop and plays the medium daily: the shop's backdrop and the board's
# guess slots must be drawn in Slate's colours, read from the window's pixels.
#
# Usage: theme_purchase_in_window.sh PATH/TO/zirurize
# Exits 77 (skipped) when Xvfb, xdotool, xwd or sqlite3 is missing.
set -euo pipefail

game=${1:?usage: $0 PATH/TO/zirurize}

# shellcheck source=window_test_start.sh
source "$(dirname "$0")/window_test_start.sh"
require_tool sqlite3 "tools/install_deps.sh installs it"

# The main menu's themes button; in the shop: Slate's icon (the third Basic
# theme), the purchase button, the confirmation's button and BACK.
readonly MENU_THEMES=(314 1364)
readonly SHOP_SLATE_ICON=(760 1300)
readonly SHOP_PURCHASE=(540 1740)
readonly CONFIRM_BUTTON=(540 1180)
readonly SHOP_BACK=(160 260)
# Slate's palette: the guess slots are drawn in its tile back, the shop's
# backdrop shows its background between the sheet and the window's edge.
readonly SLATE_TILE_BACK=(72 82 96)
readonly CLASSIC_TILE_BACK=(190 184 170)
# The window's edge beside the shop's sheet: the background's bottom under
# the shop's dim backdrop, Classic's (232, 228, 215) and Slate's (58, 66, 78).
readonly SHOP_EDGE=(10 1800)
readonly CLASSIC_SHOP_EDGE=(77 76 72)
readonly SLATE_SHOP_EDGE=(20 23 27)
# The middle guess slot of a five-letter round.
readonly BOARD_MIDDLE_SLOT=(540 1044)

driver_start_display
driver_start_game "$game" --data "$work/data" --window 540x960
driver_register "Theme Buyer"
driver_wait_for_main_menu
driver_stop_game

sqlite3 "$work/data/documents.db" \
  "UPDATE documents SET data = json_set(data, '$.Coins', 1000) WHERE collection = 'AccountInfo'"

driver_start_game "$game" --data "$work/data" --window 540x960
driver_wait_for_main_menu
driver_click "${MENU_THEMES[@]}"
sleep 1
driver_wait_for_colour "${SHOP_EDGE[@]}" "${CLASSIC_SHOP_EDGE[@]}" 8 || fail "the shop did not open over Classic"
driver_click "${SHOP_SLATE_ICON[@]}"
driver_click "${SHOP_PURCHASE[@]}"
sleep 0.5
driver_click "${CONFIRM_BUTTON[@]}"
sleep 1
driver_wait_for_colour "${SHOP_EDGE[@]}" "${SLATE_SHOP_EDGE[@]}" 8 ||
  fail "the menu behind the shop does not wear Slate at once"
driver_click "${SHOP_BACK[@]}"
sleep 1

driver_play_daily 1
driver_close_tutorial
driver_wait_for_colour "${BOARD_MIDDLE_SLOT[@]}" "${SLATE_TILE_BACK[@]}" 20 ||
  fail "the board's guess slot is not drawn in Slate's tile colour"
read -r r g b < <(driver_pixel "${BOARD_MIDDLE_SLOT[@]}")
[ "$r $g $b" != "${CLASSIC_TILE_BACK[*]}" ] || fail "the board wears Classic"

stored=$(sqlite3 "$work/data/documents.db" \
  "SELECT json_extract(data, '$.Coins') || ' ' || json_extract(data, '$.CurrentTheme') FROM documents WHERE collection = 'AccountInfo'")
[ "$stored" = "750 3" ] || fail "the store holds coins and theme \"$stored\", not \"750 3\""
kill -0 "$driver_game_pid" 2>/dev/null || fail "the game exited"
echo "PASSED"
