#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

struct DataFolderLockAttempt;

// One game at a time per data folder: two would each keep their own copy of
// the player's records and preferences and write them over each other. The
// lock is the OS's advisory lock (flock) on a file in the folder, so it goes
// with the process however that ends; the file itself stays and holds the
// last holder's process ID, for people reading the folder.
class DataFolderLock {
 public:
  static constexpr std::string_view FileName = "zirurize.lock";

  static DataFolderLockAttempt Acquire(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept : _fd(other._fd) { other._fd = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  // Releases the lock.
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}

  int _fd = -1;
};

struct DataFolderLockAttempt {
  std::optional<DataFolderLock> lock;
  // Another process holds the lock: the game is running there.
  bool heldElsewhere = false;
  // Why no lock could be taken at all (a folder that refuses the file).
  std::string error;
};

}  // namespace zr
