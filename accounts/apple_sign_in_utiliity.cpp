/*
 * Pairs the injected identity provider with the AccountUtility methods for Apple IDs: one finds
 * the linked account, the other links the current one. ProviderLogin and ProviderLink run the
 * steps and take over the callbacks.
 */
#include "accounts/apple_sign_in_utiliity.h"

#include <utility>

#include "accounts/account_utility.h"
#include "accounts/provider_login.h"

namespace zr {

void AppleSignInUtiliity::Awake() { Instance = this; }

void AppleSignInUtiliity::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AppleSignInUtiliity::LoginWithApple(Action afterLoginSuccess, Action afterLoginFail, Action afterReadFailed) {
  ProviderLogin::Run(*this, _provider, {}, &AccountUtility::GetAccountByAppleID, std::move(afterLoginSuccess),
                     std::move(afterLoginFail), std::move(afterReadFailed));
}

void AppleSignInUtiliity::SyncWithApple(ProviderLink::Done afterSynced) {
  ProviderLink::Run(*this, _provider, {}, &AccountUtility::SyncApple, std::move(afterSynced));
}

}  // namespace zr
