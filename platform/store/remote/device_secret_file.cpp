/*
 * Keeps an account id and its secret as a JSON object, replaced through a temporary sibling so
 * that a reader finds either the old content or the new. Write depends on its order: the data is
 * synced and closed before the rename, and the folder is synced after it. Read treats a missing
 * file, malformed text and an empty value alike, as nothing stored.
 */
#include "platform/store/remote/device_secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace zr {
namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t step = ::write(fd, text.data() + written, text.size() - written);
    // A signal can interrupt write before any byte is taken; that is retried, while a short write
    // just moves the offset on.
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return true;
}

}  // namespace

std::optional<DeviceSecret> DeviceSecretFile::Read() const {
  std::ifstream file(_path);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  // With false, a parse error gives a discarded value instead of an exception, and is_object()
  // rejects it.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object() || !json.value("AccountID", nlohmann::json()).is_string() ||
      !json.value("Secret", nlohmann::json()).is_string()) {
    return std::nullopt;
  }
  DeviceSecret secret{json["AccountID"].get<std::string>(), json["Secret"].get<std::string>()};
  if (secret.accountId.empty() || secret.secret.empty()) return std::nullopt;
  return secret;
}

bool DeviceSecretFile::Write(const DeviceSecret& secret) const {
  const std::string text = nlohmann::json{{"AccountID", secret.accountId}, {"Secret", secret.secret}}.dump() + "\n";
  const std::string temporary = _path.string() + ".new";
  ::unlink(temporary.c_str());
  // O_EXCL refuses a name that already exists, so the mode given here applies to a newly created
  // file.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log("The device secret could not be written to " + temporary + ": " + std::strerror(errno));
    return false;
  }
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), _path.c_str()) == 0;
  if (!ok) {
    Log("The device secret could not be stored in " + _path.string() + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int folder = ::open(_path.parent_path().empty() ? "." : _path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace zr
