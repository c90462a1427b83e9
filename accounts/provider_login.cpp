#include "accounts/provider_login.h"

#include <utility>

#include "accounts/account_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

void ProviderLogin::Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions,
                        Lookup lookup, Action afterLoggedIn, Action afterFailed, Action afterReadFailed) {
  auto fail = [afterFailed](const std::string& why) {
    Log(why);
    if (afterFailed) afterFailed();
  };
  provider.SignIn(permissions, [self = MakeHandle(owner), name = provider.Name(), lookup, fail,
                                afterLoggedIn = std::move(afterLoggedIn), afterFailed,
                                afterReadFailed = std::move(afterReadFailed)](SignInResult result) {
    if (!self) return;
    if (!result.signedIn) return fail(name + " sign-in was cancelled or failed");
    if (AccountUtility::Instance == nullptr) return fail("No account service to look up the " + name + " user");
    (AccountUtility::Instance->*lookup)(result.userId, afterLoggedIn, afterFailed, afterReadFailed);
  });
}

}  // namespace zr
