#pragma once

#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/identity_provider.h"

namespace zr {

// A provider this device does not offer (the desktop has none of the phone
// platforms' sign-in services): every attempt fails, logged, on the next
// drain of the main-thread queue. Nothing pretends to sign in.
class UnavailableIdentityProvider : public IdentityProvider {
 public:
  UnavailableIdentityProvider(std::string name, MainThreadQueue& queue) : _name(std::move(name)), _queue(queue) {}

  const std::string& Name() const override { return _name; }
  void SignIn(const std::vector<std::string>& permissions, std::function<void(SignInResult)> done) override;

 private:
  std::string _name;
  MainThreadQueue& _queue;
};

}  // namespace zr
