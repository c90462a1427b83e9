/*
 * Queues each sign-in callback and hands results to them in the order of the attempts.
 */
#include "platform/testing/scripted_identity_provider.h"

#include <utility>

namespace zr {

void ScriptedIdentityProvider::SignIn(const std::vector<std::string>& permissions,
                                      std::function<void(SignInResult)> done) {
  _attempts.push_back(permissions);
  _pending.push_back(std::move(done));
}

bool ScriptedIdentityProvider::Answer(SignInResult result) {
  if (_pending.empty()) return false;
  auto done = std::move(_pending.front());
  // The attempt leaves the queue before its callback runs, so a callback that signs in again adds
  // a new attempt behind the others.
  _pending.pop_front();
  // An attempt without a callback still counts as answered.
  if (done) done(std::move(result));
  return true;
}

}  // namespace zr
