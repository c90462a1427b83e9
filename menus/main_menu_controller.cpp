/*
 * Switches the main scene between its three screens. The moves go through ShowScreens, which sets
 * all three at once, so opening one closes the others. Start prepares the header and the back
 * button and shows the menu; OnDestroy ends the friends listening that Start began. Handles and
 * service instances are checked before use, so a part that is not set is skipped.
 */
#include "menus/main_menu_controller.h"

#include "accounts/friends_list_utility.h"
#include "platform/engine/engine.h"
#include "menus/challenge_screen_controller.h"
#include "menus/daily_screen_controller.h"
#include "shell/audio_utility.h"
#include "shell/loading_screen_controller.h"

namespace zr {

namespace {

constexpr double kCheckRewardSeconds = 1;

void Click() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

}  // namespace

void MainMenuController::Start() {
  if (auto* back = exitButton.Get()) {
    back->gameObject().SetActive(false);
    back->onClick.AddListener([self = MakeHandle(*this)] {
      if (auto* menu = self.Get()) menu->MoveToMainMenu(false);
      Click();
    });
  }
  if (auto* header = infoContainer.Get()) header->Setup();
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->FinishLoadingScene();
  // Passing true keeps the scene from opening with a click sound.
  MoveToMainMenu(true);
  if (FriendsListUtility::Instance != nullptr) FriendsListUtility::Instance->StartListening();
  Invoke([this] { CheckReward(); }, kCheckRewardSeconds);
  for (const auto& mark : mainMenuExclaimationPoints) {
    if (auto* shown = mark.Get()) shown->CheckShouldShow();
  }
}

void MainMenuController::OnDestroy() {
  if (FriendsListUtility::Instance != nullptr) FriendsListUtility::Instance->StopListening();
}

void MainMenuController::MoveToMainMenu(bool fromLoad) {
  if (!fromLoad) Click();
  if (auto* back = exitButton.Get()) back->gameObject().SetActive(false);
  ShowScreens(true, false, false);
}

void MainMenuController::MoveToDailyMenu() {
  Click();
  if (auto* back = exitButton.Get()) back->gameObject().SetActive(true);
  ShowScreens(false, true, false);
  // Init runs at each opening, not just the first, and only after the screen has been switched on.
  if (auto* daily = dailyScreen.Get()) daily->Init();
}

void MainMenuController::MoveToChallengeMenu() {
  Click();
  if (auto* back = exitButton.Get()) back->gameObject().SetActive(true);
  ShowScreens(false, false, true);
  if (auto* challenge = challengeScreen.Get()) challenge->Init();
}

void MainMenuController::MoveToLeaderboards() {
  // Goes first, since it plays the click, shows the daily screen and runs its Init; the difficulty
  // is read only after that. Without a daily screen or its container no leaderboard opens.
  MoveToDailyMenu();
  DailyScreenController* daily = dailyScreen.Get();
  if (daily == nullptr) return;
  if (DailyContainer* container = daily->mainContainer.Get()) container->OpenLeaderboard(daily->CurrentDifficulty());
}

void MainMenuController::ShowScreens(bool menu, bool daily, bool challenge) {
  if (auto* screen = mainMenuScreen.Get()) screen->SetActive(menu);
  if (auto* screen = dailyScreen.Get()) screen->gameObject().SetActive(daily);
  if (auto* screen = challengeScreen.Get()) screen->gameObject().SetActive(challenge);
}

}  // namespace zr
