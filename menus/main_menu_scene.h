#pragma once

#include <string>

#include "menus/round_start.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/web_links.h"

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
  // The settings menu's credits open these; without a browser the credits
  // buttons do nothing.
  WebLinks* webLinks = nullptr;
  std::string privacyPolicyLink;
  std::string termsLink;
  // Ends the text that shares the player's friend ID (a setting).
  std::string gameWebLink;
  // The build offers Sign in with Apple (see SettingsMenuDevices).
  bool isApple = false;
};

// Builds "MainMenuScene": the themed background, the header, the main menu
// (daily, challenge, leaderboards, friends, themes, coins and settings, with
// the coins and themes attention marks), the daily and challenge screens with
// their leaderboard panels, the friends menu, the theme shop, the coins and
// settings menus, the back button and the message popup. Returns its
// controller.
MainMenuController& BuildMainMenuScene(Engine& engine, const MainMenuDevices& devices);

// Registers that builder under "MainMenuScene". `devices` must outlive the
// scene manager.
void RegisterMainMenuScene(SceneManager& scenes, MainMenuDevices devices);

}  // namespace zr
