#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zr {

// The device secret the store server gave this device for its account: in a
// file of its own beside the game's data, readable by the user alone (0600),
// replaced atomically (a temporary file renamed over it). Never logged.
struct DeviceSecret {
  std::string accountId;
  std::string secret;
};

class DeviceSecretFile {
 public:
  explicit DeviceSecretFile(std::filesystem::path path) : _path(std::move(path)) {}

  // nullopt when there is no file or it does not hold a secret.
  std::optional<DeviceSecret> Read() const;
  // False (logged, without the secret) when it could not be written whole.
  bool Write(const DeviceSecret& secret) const;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace zr
