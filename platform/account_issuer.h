#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zr {

// Where a new account gets its ID. A game on its embedded store draws free
// IDs itself and has none; on the shared store the server issues the ID
// (with the device's secret, kept by the issuer, never by the game).
class AccountIssuer {
 public:
  virtual ~AccountIssuer() = default;
  // Creates an account; `done` runs on the main thread with its ID, or
  // nullopt when none could be made (the server cannot be reached).
  virtual void CreateAccount(std::function<void(std::optional<std::string> accountId)> done) = 0;
};

}  // namespace zr
