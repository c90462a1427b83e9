#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zr::server {

// The account of each device secret this process has lately proven, by the
// secret's hash: every player request would otherwise pay a database look-up
// first. A secret belongs to one account for good, so the only thing that
// can go stale is a secret an operator removed from the database: it stops
// working here within `lifetime`. Unknown secrets are never kept.
class DeviceSecretCache {
 public:
  using Clock = std::chrono::steady_clock;

  // A zero lifetime keeps nothing.
  explicit DeviceSecretCache(std::chrono::milliseconds lifetime) : _lifetime(lifetime) {}

  std::optional<std::string> Find(std::string_view hash);
  void Store(std::string hash, std::string accountId);

 private:
  struct Entry {
    std::string accountId;
    Clock::time_point expires;
  };
  static constexpr std::size_t kMaxEntries = 100000;

  const std::chrono::milliseconds _lifetime;
  std::mutex _mutex;
  std::unordered_map<std::string, Entry> _entries;
};

}  // namespace zr::server
