/*
 * Sets up the shared start of the menu tests and gives them their ways to open the menu, find
 * objects and read labels. Lookups go through Find, which reports a missing path and still returns
 * an object, so a test fails with a message instead of a null reference.
 */
#include "tests/scenarios/menu_scenario.h"

#include "shell/error_popup_controller.h"
#include "shell/loading_screen_controller.h"

namespace zr::testing {

using namespace std::chrono_literals;

MenuScenario::MenuScenario() {
  world.clock.SetTimeZone("Europe/Berlin");
  world.clock.SetLocalNow(LocalTime{date::local_days{date::year{2024} / 3 / 12}} + 18h + 30min);
}

MainMenuController& MenuScenario::OpenMainMenu() {
  // Read before the move, so a menu that is already live cannot end the wait.
  const int builds = world.mainMenuBuilds;
  world.services.loading->MoveToMainMenu();
  EXPECT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
  return Menu();
}

MainMenuController& MenuScenario::Menu() {
  MainMenuController* menu = world.MainMenu();
  EXPECT_NE(menu, nullptr) << "no main menu is live";
  return *menu;
}

GameObject& MenuScenario::Find(const std::string& path) {
  GameObject* found = world.engine.Find("MainMenuScene/" + path);
  EXPECT_NE(found, nullptr) << "no " << path;
  return found != nullptr ? *found : *world.engine.Roots().front();
}

const std::string& MenuScenario::TextAt(const std::string& path) {
  // Static, because a reference to it is returned.
  static const std::string kNone = "(no label)";
  const TextLabel* label = Find(path).GetComponent<TextLabel>();
  return label != nullptr ? label->Text() : kNone;
}

void MenuScenario::Put(const std::string& collection, const std::string& id, ValueMap document) {
  world.store->Set(collection, id, std::move(document), {});
  // One frame lets the write take effect before the test continues.
  world.engine.RunFrames(1);
}

const std::string& MenuScenario::Message() { return TextAt("ErrorPopup/label"); }

}  // namespace zr::testing
