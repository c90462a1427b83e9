#include "platform/sdl/unavailable_identity_provider.h"

#include "platform/log.h"

namespace zr {

void UnavailableIdentityProvider::SignIn(const std::vector<std::string>& /*permissions*/,
                                         std::function<void(SignInResult)> done) {
  Log(_name + " sign-in is not available on this device.");
  // Posted, so a caller never sees its failure action run inside its own call.
  _queue.Post([done = std::move(done)] { done(SignInResult{SignInStatus::NotAvailable, {}}); });
}

}  // namespace zr
