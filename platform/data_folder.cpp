/*
 * Turns environment variables into a folder that exists on disk. AppFolder takes a base from
 * BaseFolder, appends the game's folder name and creates what is missing; the two public functions
 * differ only in the variable and the fallback they pass. No result is kept, so a later call reads
 * the environment and checks the disk again.
 */
#include "platform/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* AppFolderName = "zirurize";

// XDG variables count only when they hold an absolute path; a relative one is
// to be ignored, as if unset.
std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<fs::path> BaseFolder(const char* xdgVariable, const fs::path& underHome) {
  if (std::optional<fs::path> xdg = AbsoluteFromEnvironment(xdgVariable)) return xdg;
  // With the XDG variable unset and HOME=/home/a, the data base folder is /home/a/.local/share.
  if (std::optional<fs::path> home = AbsoluteFromEnvironment("HOME")) return *home / underHome;
  return std::nullopt;
}

std::optional<fs::path> AppFolder(const char* xdgVariable, const fs::path& underHome) {
  const std::optional<fs::path> base = BaseFolder(xdgVariable, underHome);
  if (!base) {
    Log(std::string("Neither $") + xdgVariable + " nor $HOME is an absolute path; no folder for the game's files.");
    return std::nullopt;
  }
  const fs::path folder = *base / AppFolderName;
  std::error_code error;
  fs::create_directories(folder, error);
  std::error_code ignored;
  // A plain file at this path must count as a failure even if create_directories reported none.
  // The separate error code keeps this query from throwing.
  if (!error && !fs::is_directory(folder, ignored)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    Log("Folder " + folder.string() + " could not be created: " + error.message());
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<fs::path> DefaultUserDataFolder() { return AppFolder("XDG_DATA_HOME", ".local/share"); }

std::optional<fs::path> TemporaryCacheFolder() { return AppFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace zr
