#pragma once

#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/identity_provider.h"

namespace zr {

// A provider this device does not offer (the desktop has none of the phone
// platforms' sign-in services): it says so (IsAvailable is false), and every
// attempt ends NotAvailable, logged, on the next drain of the main-thread
// queue. Nothing pretends to sign in.
class UnavailableIdentityProvider : public IdentityProvider {
 public:
  UnavailableIdentityProvider(IdentityProviderKind kind, std::string name, MainThreadQueue& queue)
      : _kind(kind), _name(std::move(name)), _queue(queue) {}

  IdentityProviderKind Kind() const override { return _kind; }
  const std::string& Name() const override { return _name; }
  bool IsAvailable() const override { return false; }
  void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) override;

 private:
  IdentityProviderKind _kind;
  std::string _name;
  MainThreadQueue& _queue;
};

}  // namespace zr
