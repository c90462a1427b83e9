#pragma once

#include <string>

#include "menus/round_start.h"
#include "platform/clock.h"
#include "platform/preferences.h"

namespace zr {

class Engine;
class MainMenuController;
class SceneManager;

// What the main-menu scene reads from the device, and which board its
// rounds open on.
struct MainMenuDevices {
  Preferences& preferences;
  const Clock& clock;
  Board board = Board::Tiles;
  // Ends the text that shares the player's friend ID (a setting).
  std::string gameWebLink;
};

// Builds "MainMenuScene": the themed background, the header, the main menu
// (daily, challenge, leaderboards, friends, and the buttons of the menus
// still to come, with the coins and themes attention marks), the daily and
// challenge screens with their leaderboard panels, the friends menu, the
// back button, the coming-soon panel and the message popup. Returns its
// controller.
MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices);

// Registers that builder under "MainMenuScene". `devices` must outlive the
// scene manager.
void RegisterMainMenuScene(SceneManager& scenes, MainMenuDevices devices);

}  // namespace zr
