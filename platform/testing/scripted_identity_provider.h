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
// calls between frames, as the main thread would receive them.
class ScriptedIdentityProvider : public IdentityProvider {
 public:
  explicit ScriptedIdentityProvider(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const override { return _name; }
  void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) override;

  // Every attempt's permissions, in order.
  const std::vector<std::vector<std::string>>& Attempts() const { return _attempts; }
  std::size_t PendingCount() const { return _pending.size(); }
  // Answers the oldest waiting attempt; false when none waits.
  bool Answer(SignInResult result);
  bool SignInAs(const std::string& userId) { return Answer({true, userId}); }
  bool Fail() { return Answer({}); }

 private:
  std::string _name;
  std::vector<std::vector<std::string>> _attempts;
  std::deque<std::function<void(SignInResult)>> _pending;
};

}  // namespace zr
