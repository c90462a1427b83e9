/*
 * Runs the lookups for the user's data and cache folders against a temporary directory, with the
 * environment variables rewritten for each case. A table row gives the variables as paths, Under
 * turns them into values inside that directory, and scoped setters install them before the lookups
 * run and restore them when the test body ends. The environment belongs to the whole process, so a
 * test must not share it with another thread that reads or changes it.
 */
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : _name(name) {
    // The old value is copied before Apply runs, because setenv may invalidate the pointer getenv
    // returned. A variable that was unset leaves _previous empty, and the destructor then unsets
    // it again.
    if (const char* old = std::getenv(name)) _previous = old;
    Apply(value);
  }
  ~ScopedVariable() { Apply(_previous); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) ::setenv(_name, value->c_str(), 1);
    else ::unsetenv(_name);
  }

  // Kept as a bare pointer, so the name must outlive this object; the tests pass string literals.
  const char* _name;
  std::optional<std::string> _previous;
};

// Paths relative to the test's temporary folder; "" means unset.
struct FolderCase {
  const char* why;
  const char* xdg;
  const char* home;
  const char* expectedData;   // nullptr: no folder
  const char* expectedCache;
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << c.why; }

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

std::optional<std::string> Under(const TempFolder& root, const char* path) {
  if (*path == '\0') return std::nullopt;
  if (*path != '/') return std::string(path);  // kept relative on purpose
  // The leading slash is skipped because joining a path with an absolute one would discard the
  // root: "/xdg" becomes xdg inside the temporary folder.
  return (root.Path() / (path + 1)).string();
}

TEST_P(DataFolderTest, FollowsXdgThenHomeAndCreatesTheFolder) {
  const FolderCase& c = GetParam();
  const TempFolder root;
  const ScopedVariable data("XDG_DATA_HOME", Under(root, c.xdg));
  const ScopedVariable cache("XDG_CACHE_HOME", Under(root, c.xdg));
  const ScopedVariable home("HOME", Under(root, c.home));
  const LogCapture log;

  const std::optional<fs::path> dataFolder = DefaultUserDataFolder();
  const std::optional<fs::path> cacheFolder = TemporaryCacheFolder();
  if (c.expectedData == nullptr) {
    // The streamed text is evaluated only when the check fails, which is exactly when dataFolder
    // holds a path to dereference.
    EXPECT_FALSE(dataFolder.has_value()) << c.why << ": got " << dataFolder->string();
    EXPECT_FALSE(cacheFolder.has_value()) << c.why;
    EXPECT_TRUE(log.Contains("no folder")) << c.why;
    return;
  }
  // Stops the test here on failure, since the lines below dereference both results.
  ASSERT_TRUE(dataFolder && cacheFolder) << c.why;
  EXPECT_EQ(*dataFolder, root.Path() / c.expectedData) << c.why;
  EXPECT_EQ(*cacheFolder, root.Path() / c.expectedCache) << c.why;
  EXPECT_TRUE(fs::is_directory(*dataFolder)) << c.why;
  EXPECT_TRUE(fs::is_directory(*cacheFolder)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderTest,
    ::testing::Values(
        FolderCase{"XDG set", "/xdg", "/home", "xdg/zirurize", "xdg/zirurize"},
        FolderCase{"XDG unset", "", "/home", "home/.local/share/zirurize", "home/.cache/zirurize"},
        FolderCase{"XDG relative, so ignored", "relative/xdg", "/home", "home/.local/share/zirurize",
                   "home/.cache/zirurize"},
        FolderCase{"nothing usable", "", "", nullptr, nullptr},
        FolderCase{"HOME relative", "", "relative/home", nullptr, nullptr}));

TEST(DataFolderFailureTest, AFolderThatCannotBeMadeIsReportedNotReturned) {
  const TempFolder root;
  // A regular file stands where the parent folder should be, so making a directory below it fails
  // whatever permissions the user has.
  WriteBytes(root.Path() / "file", "");
  const ScopedVariable data("XDG_DATA_HOME", (root.Path() / "file").string());
  const LogCapture log;
  EXPECT_FALSE(DefaultUserDataFolder().has_value());
  EXPECT_TRUE(log.Contains("could not be created")) << (log.Lines().empty() ? "no log line" : log.Lines().front());
}

}  // namespace
}  // namespace zr
