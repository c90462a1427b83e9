#pragma once

#include <filesystem>
#include <string>

namespace zr {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Makes a folder immutable (no file in it can be created, renamed or removed,
// even by root) for the object's lifetime. Tests run as root in CI, where
// permission bits alone would not stop a write. Locked() is false where the
// file system or the process cannot set the flag.
class LockedFolder {
 public:
  explicit LockedFolder(const std::filesystem::path& folder);
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  bool Locked() const { return _locked; }

 private:
  std::filesystem::path _folder;
  bool _locked = false;
};

// The same for one file: it cannot be written, renamed or removed.
class LockedFile {
 public:
  explicit LockedFile(const std::filesystem::path& file);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool Locked() const { return _locked; }

 private:
  std::filesystem::path _file;
  bool _locked = false;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zr
