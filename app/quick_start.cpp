#include "app/quick_start.h"

#include "shell/player_sign_up.h"

#include "accounts/account_utility.h"
#include "app/round_picker_scene.h"
#include "app/start_up_error_screen.h"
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
  if (_options.newAccount) return CreateAccount();
  if (!_options.accountID.empty()) {
    _pointerBefore = AccountUtility::Instance->GetAccountID();
    AccountUtility::Instance->UseAccountID(_options.accountID);
  }
  if (AccountUtility::Instance->GetAccountID().empty()) return FindAccountOfThisDevice();
  LogIn();
}

void QuickStart::LogIn() {
  ShowStatus("Logging in...");
  auto self = MakeHandle(*this);
  AccountUtility::Instance->LoginLocalAccount(
      [self] {
        if (auto* start = self.Get()) {
          start->CountLoad();
          start->LoadRecords();
        }
      },
      [self] {
        if (auto* start = self.Get()) start->AfterLoginFailed();
      },
      [self] {
        if (auto* start = self.Get()) start->Stop(RecordsUnreachableProblem(start->_options.storeFile));
      });
}

void QuickStart::AfterLoginFailed() {
  const std::string id = AccountUtility::Instance->GetAccountID();
  if (!_options.accountID.empty()) {
    // A mistyped choice leaves the device's own pointer as it was.
    AccountUtility::Instance->UseAccountID(_pointerBefore);
    return Stop(AccountNotFoundProblem(id, _options.storeFile));
  }
  // Searched already: the account the file named vanished in between.
  if (_searchedDevice) return Stop(RecordsUnreachableProblem(_options.storeFile));
  Log("The stored account " + id + " is not in this game file; looking for the accounts of this device.");
  FindAccountOfThisDevice();
}

void QuickStart::FindAccountOfThisDevice() {
  _searchedDevice = true;
  ShowStatus("Looking for your account...");
  auto self = MakeHandle(*this);
  AccountUtility::Instance->FindLocalAccounts(
      [self](std::vector<AccountUtility::LocalAccount> accounts) {
        if (auto* start = self.Get()) start->ChooseFrom(accounts);
      },
      [self] {
        if (auto* start = self.Get()) start->Stop(RecordsUnreachableProblem(start->_options.storeFile));
      });
}

void QuickStart::ChooseFrom(const std::vector<AccountUtility::LocalAccount>& accounts) {
  if (accounts.empty()) return CreateAccount();
  if (accounts.size() > 1) return Stop(SeveralAccountsProblem(accounts, _options.storeFile));
  Log("Going on with " + accounts.front().id + ", the one account of this game file.");
  AccountUtility::Instance->UseAccountID(accounts.front().id);
  LogIn();
}

void QuickStart::CreateAccount() {
  ShowStatus("Creating account...");
  auto self = MakeHandle(*this);
  SignUpNewPlayer(
      _options.displayName,
      [self] {
        if (auto* start = self.Get()) start->CountLoad();
      },
      [self] {
        if (auto* start = self.Get()) start->Stop(RecordsUnreachableProblem(start->_options.storeFile));
      });
}

void QuickStart::LoadRecords() {
  auto self = MakeHandle(*this);
  auto counted = [self] {
    if (auto* start = self.Get()) start->CountLoad();
  };
  auto failed = [self] {
    if (auto* start = self.Get()) start->Stop(RecordsUnreachableProblem(start->_options.storeFile));
  };
  DailiesUtility::Instance->GrabPlayerDaily(counted, failed);
  ChallengesUtility::Instance->GrabPlayerChallenges(counted, failed);
}

void QuickStart::CountLoad() {
  if (++_loaded == kLoadsNeeded && !_stopped) Proceed();
}

void QuickStart::ShowStatus(const std::string& text) {
  if (auto* label = status.Get()) label->SetText(text);
}

void QuickStart::Stop(const StartUpProblem& problem) {
  if (_stopped) return;
  _stopped = true;
  Log("Start-up stopped: " + ProblemText(problem));
  ShowStatus("");
  CreateStartUpErrorScreen(engine(), problem, [quit = _options.quit](StartUpChoice) {
    if (quit) quit();
  });
}

void QuickStart::Proceed() {
  ShowStatus("Done... Welcome " + AccountUtility::Instance->GetDisplayName() + "!");
  if (_options.request) {
    StartRound(*_options.request);
  } else {
    LoadingScreenController::Instance->MoveToMainMenu();
  }
}

QuickStart& CreateQuickStartScreen(Engine& engine, QuickStartOptions options) {
  // Nobody has signed in yet, so there is no theme: a plain ground.
  GameObject& root = *BuildScreenRoot(engine, "StartScreen", ScreenOptions::Plain(ui::Palette::Cover)).root;
  ui::AddLabel(root, "Title", "ZIRURIZE", ui::TextStyles::Display, {1000, 200}, ui::Pin::Centre({0, -200}));
  TextLabel& line = ui::AddLabel(root, "Status", "", ui::TextStyles::Body.In(ui::Palette::OnDark), {1000, 90},
                                 ui::Pin::Centre({0, 40}));
  auto& start = root.AddComponent<QuickStart>(std::move(options));
  start.status = MakeHandle(line);
  return start;
}

}  // namespace zr
