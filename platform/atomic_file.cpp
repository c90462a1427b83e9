/*
 * Writes the bytes to a uniquely named temporary file, flushes and closes it, renames it over the
 * target and then syncs the folder. Each step runs only if the ones before it succeeded, and the
 * first failure supplies the reason returned.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zr {
namespace {

// Reads errno, so it must be called straight after the failing step, before a close or unlink can
// overwrite it.
std::string Reason(std::string_view step) {
  return std::string(step) + ": " + std::generic_category().message(errno);
}

// One write may take only part of the data: if 4096 of 10000 bytes are accepted, the loop goes on
// with the remaining 5904. Empty input succeeds without writing.
bool WriteAll(int fd, std::string_view bytes, std::string& failure) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failure = Reason("writing the temporary file");
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Takes over fd and closes it on every path.
bool WriteAndClose(int fd, std::string_view bytes, std::string& failure) {
  bool ok = WriteAll(fd, bytes, failure);
  if (ok && ::fsync(fd) != 0) {
    failure = Reason("flushing the temporary file");
    ok = false;
  }
  // close stands first in the condition so that it runs even after a failure, whose earlier
  // message is then kept.
  if (::close(fd) != 0 && ok) {
    failure = Reason("closing the temporary file");
    ok = false;
  }
  return ok;
}

// Makes the rename itself survive a power cut. Best effort: the new file is
// already complete, and some file systems refuse to sync a folder.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string& failure) {
  std::string temporary = target.string() + ".tmp-XXXXXX";
  // mkstemp replaces the X characters in place, so from here on the string holds the real name
  // used by rename and unlink.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    failure = Reason("creating a temporary file beside " + target.string());
    return false;
  }
  bool ok = WriteAndClose(fd, bytes, failure);
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = Reason("renaming the temporary file over " + target.string());
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace zr
