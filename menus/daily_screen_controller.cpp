#include "menus/daily_screen_controller.h"

#include "menus/main_menu_controller.h"

namespace zr {

void DailyScreenController::GoBackToMainMenu() {
  if (MainMenuController* menu = _mainMenu.Get()) menu->MoveToMainMenu(false);
}

}  // namespace zr
