#pragma once

#include <chrono>
#include <string>

#include "menus/main_menu_controller.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_label.h"
#include "platform/store/value.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {

// A signed-up player in the real main menu scene, on the virtual clock, at
// 18:30 in Berlin (5 h 30 min before the next local midnight). Objects are
// found by their path under "MainMenuScene" and tapped as a player would.
class MenuScenario : public ::testing::Test {
 protected:
  MenuScenario();

  // Moves to the main menu as the login page does and waits until it shows.
  MainMenuController& OpenMainMenu();
  MainMenuController& Menu();
  GameObject& Find(const std::string& path);
  bool TapPath(const std::string& path) { return world.Tap(Find(path)); }
  bool Tap(const Button& button) { return world.Tap(button.gameObject()); }
  const std::string& TextAt(const std::string& path);
  // A document put straight into the store, as another device would.
  void Put(const std::string& collection, const std::string& id, ValueMap document);
  // What the message popup says now.
  const std::string& Message();

  ScenarioWorld world;
};

}  // namespace zr::testing
