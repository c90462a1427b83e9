#include "server/device_secret_cache.h"

namespace zr::server {

std::optional<std::string> DeviceSecretCache::Find(std::string_view hash) {
  if (_lifetime.count() <= 0) return std::nullopt;
  std::lock_guard lock(_mutex);
  auto found = _entries.find(std::string(hash));
  if (found == _entries.end()) return std::nullopt;
  if (Clock::now() >= found->second.expires) {
    _entries.erase(found);
    return std::nullopt;
  }
  return found->second.accountId;
}

void DeviceSecretCache::Store(std::string hash, std::string accountId) {
  if (_lifetime.count() <= 0) return;
  Entry entry{std::move(accountId), Clock::now() + _lifetime};
  std::lock_guard lock(_mutex);
  // Past the cap, start again rather than keep a list of who came when.
  if (_entries.size() >= kMaxEntries) _entries.clear();
  _entries.insert_or_assign(std::move(hash), std::move(entry));
}

}  // namespace zr::server
