#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// The outside identity providers an account can be found again by.
enum class IdentityProviderKind { Facebook, Apple, PlayGames };

// The provider's name as a store server knows it: "facebook", "apple", "playgames".
std::string_view ProviderKey(IdentityProviderKind kind);

// How a sign-in attempt ended.
enum class SignInStatus {
  SignedIn,
  Cancelled,        // the player closed the provider's screen
  Failed,           // the provider could not sign the player in
  NotAvailable,     // this device does not offer the provider
  OtherCredential,  // signed in, but with a credential the game cannot use
};

// What the provider hands over after a sign-in: its stable user ID and a
// token, an opaque signed credential that a store server verifies before it
// believes the ID. A shared store must never be asked to trust a bare user
// ID (anyone who learns one could claim the account); only the player's own
// embedded store may look an account up by the ID alone.
struct ProviderCredential {
  std::string userId;
  std::string token;
};

struct SignInResult {
  SignInStatus status = SignInStatus::Failed;
  ProviderCredential credential;  // set when status is SignedIn

  bool SignedIn() const { return status == SignInStatus::SignedIn; }
};

// An outside identity provider (a social or platform account) the player may
// sign in with to find their game account again on another device.
// `done` is called exactly once, on the main thread, never inside SignIn.
class IdentityProvider {
 public:
  virtual ~IdentityProvider() = default;
  virtual IdentityProviderKind Kind() const = 0;
  // The provider's name as the player knows it.
  virtual const std::string& Name() const = 0;
  // False where this device does not offer the provider at all; a sign-in
  // then ends NotAvailable.
  virtual bool IsAvailable() const = 0;
  virtual void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) = 0;
};

}  // namespace zr
