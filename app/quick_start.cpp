/*
 * Signs the device in and counts finished loads before it lets the player go on. Start takes one
 * of two paths: a stored account ID goes through LogIn and then LoadRecords, an empty one through
 * CreateAccount. Both report to CountLoad, and the third report runs Proceed. The service
 * Instances are used unchecked, so they must exist before Start runs.
 */
#include "app/quick_start.h"

#include "shell/player_sign_up.h"

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "app/round_picker_scene.h"
#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "shell/loading_screen_controller.h"
#include "shell/screen_root.h"

namespace zr {

namespace {

// The account document and the two records documents.
constexpr int kLoadsNeeded = 3;

}  // namespace

void QuickStart::Start() {
  if (AccountUtility::Instance->GetAccountID().empty()) {
    CreateAccount();
  } else {
    LogIn();
  }
}

void QuickStart::LogIn() {
  if (auto* label = status.Get()) label->SetText("Logging in...");
  // The callbacks hold a handle instead of a bare pointer, so an answer that comes after this
  // component is destroyed is dropped.
  auto self = MakeHandle(*this);
  AccountUtility::Instance->LoginLocalAccount(
      [self] {
        // The account is the first load and LoadRecords brings two more: 1 + 2 = 3.
        if (auto* start = self.Get()) {
          start->CountLoad();
          start->LoadRecords();
        }
      },
      [self] {
        Log("The stored account does not exist; creating a new one.");
        if (auto* start = self.Get()) start->CreateAccount();
      },
      [self] {
        if (auto* start = self.Get()) start->ShowFailure("COULD NOT REACH YOUR RECORDS!");
      });
}

// Also LogIn's fallback, reached with _loaded still 0. LoadRecords is not called on this path, so
// the sign-up's first callback has to run three times to reach Proceed.
void QuickStart::CreateAccount() {
  if (auto* label = status.Get()) label->SetText("Creating account...");
  auto self = MakeHandle(*this);
  SignUpNewPlayer(
      _displayName,
      [self] {
        if (auto* start = self.Get()) start->CountLoad();
      },
      [self] {
        if (auto* start = self.Get()) start->ShowFailure("COULD NOT CREATE AN ACCOUNT!");
      });
}

void QuickStart::LoadRecords() {
  auto self = MakeHandle(*this);
  auto counted = [self] {
    if (auto* start = self.Get()) start->CountLoad();
  };
  auto failed = [self] {
    if (auto* start = self.Get()) start->ShowFailure("COULD NOT REACH YOUR RECORDS!");
  };
  DailiesUtility::Instance->GrabPlayerDaily(counted, failed);
  ChallengesUtility::Instance->GrabPlayerChallenges(counted, failed);
}

void QuickStart::CountLoad() {
  // Equality lets Proceed run once, on the step from 2 to 3. A failed load is not counted, so the
  // total stays short and the failure text stays up.
  if (++_loaded == kLoadsNeeded) Proceed();
}

void QuickStart::ShowFailure(const std::string& text) {
  Log("Start-up stopped: " + text);
  if (auto* label = status.Get()) label->SetText(text);
}

void QuickStart::Proceed() {
  if (auto* label = status.Get()) label->SetText("Done... Welcome " + AccountUtility::Instance->GetDisplayName() + "!");
  if (_request) {
    StartRound(*_request);
  } else {
    LoadingScreenController::Instance->MoveToMainMenu();
  }
}

QuickStart& CreateQuickStartScreen(Engine& engine, std::string displayName, std::optional<RoundRequest> request) {
  // Nobody has signed in yet, so there is no theme: a plain ground.
  GameObject& root = *BuildScreenRoot(engine, "StartScreen", ScreenOptions::Plain(ui::Palette::Cover)).root;
  ui::AddLabel(root, "Title", "ZIRURIZE", ui::TextStyles::Display, {1000, 200}, ui::Pin::Centre({0, -200}));
  TextLabel& line = ui::AddLabel(root, "Status", "", ui::TextStyles::Body.In(ui::Palette::OnDark), {1000, 90},
                                 ui::Pin::Centre({0, 40}));
  auto& start = root.AddComponent<QuickStart>(std::move(displayName), request);
  // Start runs at a later frame, so it finds the label already set here.
  start.status = MakeHandle(line);
  return start;
}

}  // namespace zr
