#pragma once

#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/key_input.h"
#include "shell/exclamation_point_utility.h"
#include "shell/info_container.h"

namespace zr {

class ChallengeScreenController;
class DailyScreenController;

// Runs "MainMenuScene": the main menu and the daily and challenge screens,
// which replace each other in place, under the header; a back button shows
// only on the two sub-screens. When the scene first runs it sets the header,
// tells the scene flow the scene is ready, shows the main menu, starts
// listening to the friends list, schedules CheckReward 1 s later and lets
// each attention mark decide; when the scene goes, the friends listener stops.
// The back button goes back on Escape too (BackButton) while it shows and
// nothing covers it.
class MainMenuController : public Component {
 public:
  Handle<GameObject> mainMenuScreen;
  Handle<DailyScreenController> dailyScreen;
  Handle<ChallengeScreenController> challengeScreen;
  Handle<Button> exitButton;
  Handle<InfoContainer> infoContainer;
  std::vector<Handle<ExclamationPointUtility>> mainMenuExclaimationPoints;

  void Start() override;
  void OnDestroy() override;

  // "ui_click", the back button, and the daily or challenge screen (Init).
  void MoveToDailyMenu();
  void MoveToChallengeMenu();
  // The daily screen, with its leaderboard opening over it for the
  // difficulty it shows.
  void MoveToLeaderboards();
  // The main menu; "ui_click" unless `fromLoad`. The back button plays a
  // second click after this one.
  void MoveToMainMenu(bool fromLoad);
  // The reminder is scheduled at start-up, so nothing is left to do here.
  void CheckReward() {}

 private:
  void ShowScreens(bool menu, bool daily, bool challenge);
};

}  // namespace zr
