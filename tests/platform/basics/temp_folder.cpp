/*
 * Gives tests temporary folders, byte-level file access and paths locked with the Linux immutable
 * flag. A folder that cannot be made fails the test, while a lock that cannot be set is only
 * reported by Locked. Locks must end before the TempFolder around them, because its removal cannot
 * delete immutable entries and ignores errors.
 */
#include "tests/platform/basics/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zr {
namespace {

bool SetImmutable(const std::filesystem::path& path, bool immutable) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Changes one bit of the flags just read, since the call below replaces the whole set.
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zirurize-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "could not make a temporary folder from " << pattern;
  // mkdtemp has replaced the X's in place, so the pattern now holds the real path.
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

LockedFolder::LockedFolder(const std::filesystem::path& folder)
    : _folder(folder), _locked(SetImmutable(folder, true)) {}

LockedFolder::~LockedFolder() {
  if (_locked) SetImmutable(_folder, false);
}

LockedFile::LockedFile(const std::filesystem::path& file) : _file(file), _locked(SetImmutable(file, true)) {}

LockedFile::~LockedFile() {
  if (_locked) SetImmutable(_file, false);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

}  // namespace zr
