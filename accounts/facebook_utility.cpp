/*
 * Runs the Facebook sign-in through ProviderLogin and ProviderLink, giving each the AccountUtility
 * method that handles the signed-in user.
 */
#include "accounts/facebook_utility.h"

#include <utility>

#include "accounts/account_utility.h"
#include "accounts/provider_login.h"

namespace zr {

void FacebookUtility::Awake() { Instance = this; }

void FacebookUtility::OnDestroy() {
  // A later instance may already have registered itself in Awake, and its registration must
  // survive the destruction of this one.
  if (Instance == this) Instance = nullptr;
}

void FacebookUtility::FacebookLogin(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed) {
  ProviderLogin::Run(*this, _provider, {"user_friends", "public_profile"}, &AccountUtility::GetAccountByFacebookID, std::move(afterLoginSuccess),
                     std::move(afterLoginFail), std::move(afterReadFailed));
}

void FacebookUtility::SyncWithFacebook(ProviderLink::Done afterSynced) {
  ProviderLink::Run(*this, _provider, {"public_profile"}, &AccountUtility::SyncWithFacebook, std::move(afterSynced));
}

}  // namespace zr
