#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/local_accounts_panel.h"
#include "menus/register_screen.h"
#include "menus/store_failure_panel.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/task.h"
#include "platform/engine/text_label.h"
#include "platform/preferences.h"
#include "shell/error_popup_controller.h"

namespace zr {

// The start-up scene's flow. At its first run (StartStuff) a device without
// "ACCOUNT_ID" opens the register screen and waits for the player; one with
// it shows "Logging in..." and 2 s later reads the account, then its dailies
// and challenges. A new name creates the account and its documents
// (SignUpNewPlayer); a provider button signs in and finds a linked account,
// then logs in at once. Each attempt counts its three loads (account,
// dailies, challenges), looks every 0.2 s, and once all three are in moves
// on exactly once (`moveOn`, the scene flow's MoveToMainMenu unless set).
//
// Without "ACCOUNT_ID" the game file's own list of the accounts made on this
// device comes first, so a player whose preferences were lost or damaged is
// never made to start over: one account is logged in as above, several are
// offered (LocalAccountsPanel, with "NEW PLAYER" for the register screen);
// only a file without accounts opens the register screen at once.
//
// Roads and what the player sees:
// - stored ID names no account: "ACCOUNT NOT FOUND!" for 3 s, "ACCOUNT_ID"
//   emptied, then as without it (the accounts of the file, or the register
//   screen);
// - provider sign-in failed, or no account linked to it: the provider's
//   message for 5 s, the register screen, "ACCOUNT_ID" unchanged;
// - a read the store could not answer (failed, or no answer within
//   NoAnswerSeconds): the failure panel with what failed and a retry button;
//   "ACCOUNT_ID" is kept, since the account may well exist.
// An attempt that is left (a failure, a retry, a new road) is over: results
// that arrive for it later are ignored, so they never count toward the next.
//
// Needs AccountUtility, DailiesUtility, ChallengesUtility (and for a new
// account both leaderboard services and FriendsListUtility), the three
// provider services and LoadingScreenController registered.
class LoginPageController : public Component {
 public:
  static constexpr int TotalCollections = 3;
  static constexpr double LoginDelaySeconds = 2;
  static constexpr double PollSeconds = 0.2;
  static constexpr double NoAnswerSeconds = 20;

  explicit LoginPageController(Preferences& preferences) : _preferences(preferences) {}

  Handle<TextLabel> loadingText;
  Handle<RegisterScreen> registerScreen;
  Handle<ErrorPopupController> errorPopup;
  Handle<StoreFailurePanel> failurePanel;
  Handle<LocalAccountsPanel> localAccountsPanel;
  // What a finished attempt does; empty: LoadingScreenController's MoveToMainMenu.
  std::function<void()> moveOn;

  void Start() override;

  void StartStuff();
  void LoginAfterTime();
  void LoginWithFacebook();
  void LoginWithApple();
  void LoginWithGooglePlay();
  void CreateAccountFromLogin(const std::string& displayName);
  // The message in the error popup for 2 s.
  void DisplayError(const std::string& message);

  int CollectionsLoaded() const { return _currentCollectionsLoaded; }

 private:
  using Action = std::function<void()>;
  using ProviderCall = std::function<void(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed)>;

  // How to try the current road again, and whether it began on the register
  // screen (so the failure panel offers a way back to it).
  struct Road {
    Action retry;
    bool fromRegisterScreen = false;
  };

  void BeginAttempt(Road road);
  Action ForThisAttempt(std::function<void(LoginPageController&)> what);
  Task LoginSequence();
  Task WaitForLoads();
  void RetryLogin();
  void OnLoggedIn();
  void OnAccountNotFound();
  void OnCreateCounted();
  void OnReadFailed(const std::string& message);
  void FindAccountsOfThisDevice();
  void OfferAccounts(const std::vector<AccountUtility::LocalAccount>& accounts);
  void OpenRegisterScreen();
  void PlayAs(const std::string& accountID);
  void StartProviderLogin(const std::string& failureMessage, Action retry, const ProviderCall& login);
  void OnProviderFailed(const std::string& message);
  void MoveOn();
  void ShowLoadingText(const std::string& text);
  void HideLoadingText();

  Preferences& _preferences;
  int _currentCollectionsLoaded = 0;
  int _totalCollections = TotalCollections;
  int _attempt = 0;
  Road _road;
  SequenceHandle _waiting;
  SequenceHandle _delayedLogin;
};

}  // namespace zr
