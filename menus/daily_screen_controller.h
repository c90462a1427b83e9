#pragma once

#include "menus/daily_container.h"
#include "menus/difficulty_screen.h"
#include "platform/engine/handle.h"

namespace zr {

class MainMenuController;

// The main menu's daily screen: the Easy, Medium and Hard tabs over a
// DailyContainer (see DifficultyScreen). It opens on Medium.
class DailyScreenController : public DifficultyScreen<DailyContainer> {
 public:
  void SetMainMenu(Handle<MainMenuController> mainMenu) { _mainMenu = mainMenu; }
  // The screen's back control: the main menu again (MoveToMainMenu(false)).
  void GoBackToMainMenu();

 private:
  Handle<MainMenuController> _mainMenu;
};

}  // namespace zr
