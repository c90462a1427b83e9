/*
 * Takes the player from the login page to the main menu by way of a stored account, a new one or a
 * sign-in provider. Each road begins with BeginAttempt, which makes callbacks of earlier attempts
 * void, and reports its progress by raising _currentCollectionsLoaded. WaitForLoads polls that
 * counter and moves on once it reaches the total. Read failures and timeouts go to OnReadFailed,
 * which offers the retry stored in _road, while a provider's refusal leads back to the register
 * screen.
 */
#include "menus/login_page_controller.h"

#include <utility>

#include "accounts/account_utility.h"
#include "accounts/apple_sign_in_utiliity.h"
#include "accounts/facebook_utility.h"
#include "accounts/google_play_sign_in_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "shell/loading_screen_controller.h"
#include "shell/player_sign_up.h"

namespace zr {

namespace {

constexpr float kErrorSeconds = 2;
constexpr float kNotFoundSeconds = 3;
constexpr float kProviderFailureSeconds = 5;

std::string Welcome() {
  const std::string name = AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetDisplayName() : "";
  return "Done... Welcome " + name + "!";
}

}  // namespace

void LoginPageController::Start() { StartStuff(); }

void LoginPageController::StartStuff() {
  // The false means the failure panel gets no way back, since this road did not come from the
  // register screen.
  BeginAttempt({[this] { RetryLogin(); }, false});
  HideLoadingText();
  if (auto* panel = failurePanel.Get()) panel->Hide();
  if (auto* panel = localAccountsPanel.Get()) panel->Hide();
  // Without a stored id there is nothing to log in to, so the accounts kept on the device are
  // looked up first.
  if (ReadPref(_preferences, PrefKeys::AccountId).empty()) return FindAccountsOfThisDevice();
  ShowLoadingText("Logging in...");
  // The handle is kept so that BeginAttempt can cancel the login during its delay.
  _delayedLogin = Invoke([this] { LoginAfterTime(); }, LoginDelaySeconds);
}

void LoginPageController::FindAccountsOfThisDevice() {
  if (AccountUtility::Instance == nullptr) return OpenRegisterScreen();
  AccountUtility::Instance->FindLocalAccounts(
      [self = MakeHandle(*this), attempt = _attempt](std::vector<AccountUtility::LocalAccount> accounts) {
        auto* page = self.Get();
        if (page != nullptr && page->_attempt == attempt) page->OfferAccounts(accounts);
      },
      ForThisAttempt([](LoginPageController& page) { page.OnReadFailed("COULD NOT LOAD YOUR ACCOUNT!"); }));
}

void LoginPageController::OfferAccounts(const std::vector<AccountUtility::LocalAccount>& accounts) {
  if (accounts.empty()) return OpenRegisterScreen();
  // With a single account there is nothing to choose, so it is taken without asking.
  if (accounts.size() == 1) {
    Log("This device's pointer to its account is gone; going on with " + accounts.front().id +
        ", the one account of this game file.");
    return PlayAs(accounts.front().id);
  }
  auto* panel = localAccountsPanel.Get();
  if (panel == nullptr) return OpenRegisterScreen();
  panel->Show(
      accounts, [this](const std::string& id) { PlayAs(id); }, [this] { OpenRegisterScreen(); });
}

void LoginPageController::OpenRegisterScreen() {
  if (auto* screen = registerScreen.Get()) {
    screen->Setup(*this);
    screen->OpenScreen();
  }
}

void LoginPageController::PlayAs(const std::string& accountID) {
  // LoginLocalAccount is given no id, so the preference has to name the account before the delayed
  // login starts.
  WritePref(_preferences, PrefKeys::AccountId, accountID);
  ShowLoadingText("Logging in...");
  _delayedLogin = Invoke([this] { LoginAfterTime(); }, LoginDelaySeconds);
}

void LoginPageController::LoginAfterTime() {
  // An older wait is stopped first, so two loops do not poll the same counter and both move on.
  StopSequence(_waiting);
  _waiting = StartSequence(LoginSequence());
}

Task LoginPageController::LoginSequence() {
  if (AccountUtility::Instance == nullptr) {
    OnReadFailed("COULD NOT LOAD YOUR ACCOUNT!");
    co_return;
  }
  // A successful login counts once itself, and OnLoggedIn then starts the dailies and challenges
  // loads, which count once each when they finish.
  AccountUtility::Instance->LoginLocalAccount(
      ForThisAttempt([](LoginPageController& page) { page.OnLoggedIn(); }),
      ForThisAttempt([](LoginPageController& page) { page.OnAccountNotFound(); }),
      ForThisAttempt([](LoginPageController& page) { page.OnReadFailed("COULD NOT LOAD YOUR ACCOUNT!"); }));
  co_await WaitForLoads();
}

// Shared by login and account creation. It waits before its first check, so even finished loads
// move on one poll later, and `waited` adds up nominal poll lengths rather than reading a clock.
Task LoginPageController::WaitForLoads() {
  double waited = 0;
  while (true) {
    co_await Wait(PollSeconds);
    // Checked before the time limit, so loads that finish during the last interval still count as
    // success.
    if (_currentCollectionsLoaded >= _totalCollections) {
      _waiting = {};
      MoveOn();
      co_return;
    }
    waited += PollSeconds;
    if (waited >= NoAnswerSeconds) {
      Log("The store gave no answer for " + std::to_string(static_cast<int>(NoAnswerSeconds)) + " s");
      // This also begins a new attempt, so answers that arrive after the timeout change nothing.
      OnReadFailed("YOUR RECORDS ARE NOT ANSWERING!");
      co_return;
    }
  }
}

void LoginPageController::BeginAttempt(Road road) {
  // Callbacks compare the number they captured with this one. When it goes from 4 to 5, a late
  // answer holding 4 no longer matches and cannot raise the counter reset on the next line.
  ++_attempt;
  _currentCollectionsLoaded = 0;
  _road = std::move(road);
  StopSequence(_waiting);
  StopSequence(_delayedLogin);
  _waiting = {};
  _delayedLogin = {};
}

// The number is captured when the action is wrapped, not when it runs, so call this after
// BeginAttempt; an action wrapped earlier would be dropped.
LoginPageController::Action LoginPageController::ForThisAttempt(std::function<void(LoginPageController&)> what) {
  return [self = MakeHandle(*this), attempt = _attempt, what = std::move(what)] {
    auto* page = self.Get();
    if (page != nullptr && page->_attempt == attempt) what(*page);
  };
}

void LoginPageController::RetryLogin() {
  // The old road's flag is read while the argument is built, before BeginAttempt replaces _road,
  // so a retry keeps the same way back.
  BeginAttempt({[this] { RetryLogin(); }, _road.fromRegisterScreen});
  ShowLoadingText("Logging in...");
  LoginAfterTime();
}

void LoginPageController::OnLoggedIn() {
  ++_currentCollectionsLoaded;
  ShowLoadingText(Welcome());
  auto counted = ForThisAttempt([](LoginPageController& page) { ++page._currentCollectionsLoaded; });
  auto failed =
      ForThisAttempt([](LoginPageController& page) { page.OnReadFailed("COULD NOT LOAD YOUR RECORDS!"); });
  // Both services are checked before either is asked, so no load is started for an attempt that is
  // bound to fail.
  if (DailiesUtility::Instance == nullptr || ChallengesUtility::Instance == nullptr) return failed();
  DailiesUtility::Instance->GrabPlayerDaily(counted, failed);
  ChallengesUtility::Instance->GrabPlayerChallenges(counted, failed);
}

void LoginPageController::OnAccountNotFound() {
  // The waiting of this attempt ends before the register screen reopens.
  BeginAttempt({});
  if (auto* popup = errorPopup.Get()) popup->FireErrorPopup("ACCOUNT NOT FOUND!", kNotFoundSeconds);
  // Cleared before StartStuff, which would otherwise read the same id again and repeat the failed
  // login.
  WritePref(_preferences, PrefKeys::AccountId, "");
  StartStuff();
}

void LoginPageController::OnReadFailed(const std::string& message) {
  // Whatever this attempt still waits for no longer counts.
  Road road = _road;
  // The same road is handed on, so the new attempt keeps its retry and its way back while the
  // counter returns to 0.
  BeginAttempt(road);
  HideLoadingText();
  auto* panel = failurePanel.Get();
  if (panel == nullptr) return;
  // Stays empty unless the attempt came from the register screen, which tells the panel that there
  // is no way back.
  Action back;
  if (road.fromRegisterScreen) back = [this] { StartStuff(); };
  panel->Show(message, road.retry, back);
}

void LoginPageController::CreateAccountFromLogin(const std::string& displayName) {
  // The name is captured by value, so a retry creates the account under the same name without
  // asking for it again.
  BeginAttempt({[this, displayName] { CreateAccountFromLogin(displayName); }, true});
  if (auto* screen = registerScreen.Get()) screen->CloseScreen();
  ShowLoadingText("Creating account...");
  SignUpNewPlayer(
      displayName, ForThisAttempt([](LoginPageController& page) { page.OnCreateCounted(); }),
      ForThisAttempt([](LoginPageController& page) { page.OnReadFailed("COULD NOT CREATE YOUR ACCOUNT!"); }));
  // The same polling as for a login, but here the counter is raised by OnCreateCounted, once for
  // each success call from the sign-up.
  _waiting = StartSequence(WaitForLoads());
}

void LoginPageController::OnCreateCounted() {
  ++_currentCollectionsLoaded;
  Log("CURRENT COLLECTIONS LOADED: " + std::to_string(_currentCollectionsLoaded));
  ShowLoadingText(Welcome());
}

void LoginPageController::LoginWithFacebook() {
  StartProviderLogin("COULD NOT LOGIN TO FACEBOOK.", [this] { LoginWithFacebook(); },
                     [](Action success, Action fail, Action readFailed) {
                       // A missing provider is treated as a refused login: the popup shows and the
                       // register screen returns. A failed account search takes the third callback
                       // instead and ends in the failure panel with a retry.
                       if (FacebookUtility::Instance == nullptr) return fail();
                       FacebookUtility::Instance->FacebookLogin(success, fail, readFailed);
                     });
}

void LoginPageController::LoginWithApple() {
  StartProviderLogin("COULD NOT LOGIN TO APPLE.", [this] { LoginWithApple(); },
                     [](Action success, Action fail, Action readFailed) {
                       if (AppleSignInUtiliity::Instance == nullptr) return fail();
                       AppleSignInUtiliity::Instance->LoginWithApple(success, fail, readFailed);
                     });
}

void LoginPageController::LoginWithGooglePlay() {
  StartProviderLogin("COULD NOT LOGIN TO GOOGLE PLAY GAMES.", [this] { LoginWithGooglePlay(); },
                     [](Action success, Action fail, Action readFailed) {
                       if (GooglePlaySignInUtility::Instance == nullptr) return fail();
                       GooglePlaySignInUtility::Instance->LoginWithGooglePlay(success, fail, readFailed);
                     });
}

void LoginPageController::StartProviderLogin(const std::string& failureMessage, Action retry,
                                             const ProviderCall& login) {
  // Comes before the three callbacks are wrapped, so they carry the new attempt's number. On
  // success that number stays the same, and the login continues within this attempt.
  BeginAttempt({std::move(retry), true});
  if (auto* screen = registerScreen.Get()) screen->CloseScreen();
  ShowLoadingText("Finding your account...");
  login(ForThisAttempt([](LoginPageController& page) {
          // "ACCOUNT_ID" now names the linked account: log in at once. From
          // here a failure can only be retried; going back would log in.
          page._road = {[&page] { page.RetryLogin(); }, false};
          page.LoginAfterTime();
        }),
        ForThisAttempt([failureMessage](LoginPageController& page) { page.OnProviderFailed(failureMessage); }),
        ForThisAttempt(
            [](LoginPageController& page) { page.OnReadFailed("COULD NOT SEARCH FOR YOUR ACCOUNT!"); }));
}

void LoginPageController::OnProviderFailed(const std::string& message) {
  // Ends the attempt, so a further answer from the provider cannot log the player in behind the
  // reopened register screen.
  BeginAttempt({});
  HideLoadingText();
  if (auto* popup = errorPopup.Get()) popup->FireErrorPopup(message, kProviderFailureSeconds);
  if (auto* screen = registerScreen.Get()) screen->OpenScreen();
}

void LoginPageController::DisplayError(const std::string& message) {
  if (auto* popup = errorPopup.Get()) popup->FireErrorPopup(message, kErrorSeconds);
}

void LoginPageController::MoveOn() {
  // A moveOn action, when set, replaces the change to the main menu rather than adding to it.
  if (moveOn) return moveOn();
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->MoveToMainMenu();
}

void LoginPageController::ShowLoadingText(const std::string& text) {
  if (auto* label = loadingText.Get()) {
    label->SetText(text);
    label->gameObject().SetActive(true);
  }
}

void LoginPageController::HideLoadingText() {
  if (auto* label = loadingText.Get()) label->gameObject().SetActive(false);
}

}  // namespace zr
