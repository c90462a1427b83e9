/*
 * Keeps an flock for as long as a descriptor stays open: Acquire opens the file, tries the lock
 * without waiting and hands the descriptor to a DataFolderLock. Moving passes it on and leaves -1,
 * which the destructor skips.
 */
#include "platform/data_folder_lock.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zr {

DataFolderLockAttempt DataFolderLock::Acquire(const std::filesystem::path& folder) {
  DataFolderLockAttempt attempt;
  const std::filesystem::path file = folder / FileName;
  // Close-on-exec: a program the game starts must not keep the lock alive.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    attempt.error = file.string() + ": " + std::generic_category().message(errno);
    return attempt;
  }
  int result;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    attempt.heldElsewhere = errno == EWOULDBLOCK;
    if (!attempt.heldElsewhere) attempt.error = file.string() + ": " + std::generic_category().message(errno);
    ::close(fd);
    return attempt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Done only once the lock is held, so a refused attempt leaves the holder's number intact.
  // Without the truncation, writing 99 over 12345 would leave old digits behind. A failure here
  // does not cost the lock.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  attempt.lock.emplace(DataFolderLock(fd));
  return attempt;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = other._fd;
    other._fd = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);
}

}  // namespace zr
