#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/identity_provider.h"

namespace zr {

// A sign-in provider a test answers by hand: each attempt waits, with the
// permissions it asked for recorded, until the test answers it. Answers go
// to the oldest attempt first and are delivered inside Answer, which a test
// calls between frames, as the main thread would receive them. A provider
// made unavailable still takes attempts, as a real device's would end them.
class ScriptedIdentityProvider : public IdentityProvider {
 public:
  ScriptedIdentityProvider(IdentityProviderKind kind, std::string name) : _kind(kind), _name(std::move(name)) {}

  IdentityProviderKind Kind() const override { return _kind; }
  const std::string& Name() const override { return _name; }
  bool IsAvailable() const override { return _available; }
  void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) override;

  void SetAvailable(bool available) { _available = available; }
  // Every attempt's permissions, in order.
  const std::vector<std::vector<std::string>>& Attempts() const { return _attempts; }
  std::size_t PendingCount() const { return _pending.size(); }
  // Answers the oldest waiting attempt; false when none waits.
  bool Answer(SignInResult result);
  // Signed in as `userId`, with a token naming it (as an issuer's would).
  bool SignInAs(const std::string& userId) { return Answer({SignInStatus::SignedIn, {userId, "token-for-" + userId}}); }
  bool Fail() { return Answer({SignInStatus::Failed, {}}); }
  bool Cancel() { return Answer({SignInStatus::Cancelled, {}}); }

 private:
  IdentityProviderKind _kind;
  std::string _name;
  bool _available = true;
  std::vector<std::vector<std::string>> _attempts;
  std::deque<std::function<void(SignInResult)>> _pending;
};

}  // namespace zr
