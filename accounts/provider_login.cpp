/*
 * Signs in with a provider and passes the credential on to an account look-up. Run reports its own
 * failures through one local function that logs and then calls `afterFailed`; once the look-up has
 * begun, the choice of action is left to it.
 */
#include "accounts/provider_login.h"

#include <utility>

#include "accounts/account_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

// The switch has no default, so a compiler can warn when a new status lacks its text.
std::string SignInProblem(const IdentityProvider& provider, SignInStatus status) {
  switch (status) {
    case SignInStatus::SignedIn:
      break;
    case SignInStatus::Cancelled:
      return "User cancelled login";
    case SignInStatus::Failed:
      return provider.Name() + " sign-in failed";
    case SignInStatus::NotAvailable:
      return provider.Name() + " is not available on this device";
    case SignInStatus::OtherCredential:
      return provider.Name() + " signed in with a credential of another kind";
  }
  return "";
}

void ProviderLogin::Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions,
                        Lookup lookup, Action afterLoggedIn, Action afterFailed, Action afterReadFailed) {
  // `afterFailed` is copied, not moved, because the look-up needs it too. An empty one is skipped
  // here.
  auto fail = [afterFailed](const std::string& why) {
    Log(why);
    if (afterFailed) afterFailed();
  };
  provider.SignIn(permissions,
                  [self = MakeHandle(owner), &provider, lookup, fail, afterLoggedIn = std::move(afterLoggedIn),
                   afterFailed, afterReadFailed = std::move(afterReadFailed)](SignInResult result) {
                    if (!self) return;
                    if (!result.SignedIn()) return fail(SignInProblem(provider, result.status));
                    // Tested when the answer comes, not when Run is called, since the service can
                    // go away during the sign-in.
                    if (AccountUtility::Instance == nullptr)
                      return fail("No account service to look up the " + provider.Name() + " user");
                    (AccountUtility::Instance->*lookup)(result.credential, afterLoggedIn, afterFailed, afterReadFailed);
                  });
}

}  // namespace zr
