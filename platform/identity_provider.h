#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zr {

// What a sign-in attempt ended with: the provider's user ID when the player
// signed in, nothing when they cancelled or the provider failed.
struct SignInResult {
  bool signedIn = false;
  std::string userId;
};

// An outside identity provider (a social or platform account) the player may
// sign in with to find their game account again on another device.
// `done` is called exactly once, on the main thread, never inside SignIn.
class IdentityProvider {
 public:
  virtual ~IdentityProvider() = default;
  // The provider's name as the player knows it.
  virtual const std::string& Name() const = 0;
  virtual void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) = 0;
};

}  // namespace zr
