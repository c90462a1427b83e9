/*
 * Hands the injected provider and the AccountUtility method for Google Play IDs to ProviderLogin
 * or ProviderLink, which carry out the sign-in and report through the callbacks.
 */
#include "accounts/google_play_sign_in_utility.h"

#include <utility>

#include "accounts/account_utility.h"
#include "accounts/provider_login.h"

namespace zr {

void GooglePlaySignInUtility::Awake() { Instance = this; }

void GooglePlaySignInUtility::OnDestroy() {
  // Clears the registration only while it is still this object's, so a replacement that has
  // already run Awake stays reachable.
  if (Instance == this) Instance = nullptr;
}

void GooglePlaySignInUtility::LoginWithGooglePlay(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed) {
  ProviderLogin::Run(*this, _provider, {}, &AccountUtility::GetAccountByGooglePlayID, std::move(afterLoginSuccess),
                     std::move(afterLoginFail), std::move(afterReadFailed));
}

void GooglePlaySignInUtility::SyncWithGooglePlay(ProviderLink::Done afterSynced) {
  ProviderLink::Run(*this, _provider, {}, &AccountUtility::SyncGooglePlay, std::move(afterSynced));
}

}  // namespace zr
