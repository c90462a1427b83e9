/*
 * Joins two asynchronous steps, the provider's sign-in and the account service's link, into one
 * LinkOutcome. Run starts the sign-in; its callback calls the member function given as `sync`,
 * whose own callback reports the end.
 */
#include "accounts/provider_link.h"

#include <utility>

#include "accounts/provider_login.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

namespace {

// Asked just for results that are not SignedIn; Failed and OtherCredential both take the default
// and become Failed.
LinkOutcome OutcomeOfSignIn(SignInStatus status) {
  switch (status) {
    case SignInStatus::Cancelled:
      return LinkOutcome::Cancelled;
    case SignInStatus::NotAvailable:
      return LinkOutcome::NotAvailable;
    default:
      return LinkOutcome::Failed;
  }
}

}  // namespace

void ProviderLink::Run(Component& owner, IdentityProvider& provider, const std::vector<std::string>& permissions,
                       Sync sync, Done done) {
  // `provider` is captured by reference and must outlive both callbacks; `owner` is held by a
  // handle, so it may go first.
  provider.SignIn(
      permissions, [self = MakeHandle(owner), &provider, sync, done = std::move(done)](SignInResult result) {
        if (!self) return;
        if (!result.SignedIn()) {
          Log(SignInProblem(provider, result.status));
          return done(OutcomeOfSignIn(result.status));
        }
        if (AccountUtility::Instance == nullptr) {
          Log("No account service to link the " + provider.Name() + " user to");
          return done(LinkOutcome::Failed);
        }
        (AccountUtility::Instance->*sync)(result.credential, [self, &provider, done](ProviderAccountStatus status) {
          if (!self) return;
          if (status == ProviderAccountStatus::Ok) return done(LinkOutcome::Linked);
          Log("The store did not link the " + provider.Name() + " user to this account");
          done(LinkOutcome::Failed);
        });
      });
}

}  // namespace zr
