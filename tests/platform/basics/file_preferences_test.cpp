/*
 * Exercises a key-value store kept in one file of a temporary folder: what it loads at start, what
 * it refuses, and what remains on disk when reading, moving aside or saving fails. A set is
 * readable from memory at once while saving happens separately, so the tests call Flush or destroy
 * the store before they look at the disk. Opening another store on the same folder shows what a
 * restart would read. Failures are observed through the captured log.
 */
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/file_preferences.h"
#include "platform/log.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

class FilePreferencesTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder.Path() / FilePreferences::FileName; }

  std::vector<fs::path> FolderEntries() const {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder.Path())) entries.push_back(entry.path().filename());
    return entries;
  }

  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const fs::path& name : FolderEntries()) {
      // Matched by prefix because the store chooses the rest of the name. Full paths are returned
      // so that callers can read the files directly.
      if (name.string().starts_with("preferences.json.corrupt-")) found.push_back(folder.Path() / name);
    }
    return found;
  }

  // Fixture members outlive the test body's locals, so a store created in a test is destroyed
  // before the log capture and the folder are.
  TempFolder folder;
  LogCapture log;
};

TEST_F(FilePreferencesTest, AFreshInstallReadsDefaultsQuietlyAndWritesNothingUntilASet) {
  FilePreferences preferences(folder.Path());
  EXPECT_EQ(preferences.GetString("ACCOUNT_ID", ""), "");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_TRUE(FolderEntries().empty());

  preferences.SetInt("IS_COLOR_VISION", 1);
  preferences.Flush();
  EXPECT_EQ(FolderEntries(), std::vector<fs::path>{FilePreferences::FileName}) << "no temporary file is left";
  EXPECT_EQ(FilePreferences(folder.Path()).GetInt("IS_COLOR_VISION", 0), 1);
}

TEST_F(FilePreferencesTest, ObserversHearEveryAcceptedSetAfterItIsReadableAndNoRefusedOne) {
  FilePreferences preferences(folder.Path());
  std::vector<std::string> heard;
  // Reads the value back inside the callback, so a notice sent too early would record the fallback
  // -1 instead of 1. The lambda refers to both locals above, which are declared before the
  // subscription and therefore outlive it.
  Subscription watch = preferences.ObserveChanges([&](std::string_view key) {
    heard.push_back(std::string(key) + "=" + std::to_string(preferences.GetInt(key, -1)));
  });
  preferences.SetInt("IS_COLOR_VISION", 1);
  // Key and text are each one byte over their limit, the smallest excess that must be refused.
  preferences.SetString(std::string(FilePreferences::MaxKeyBytes + 1, 'K'), "refused");
  preferences.SetString("ACCOUNT_ID", std::string(FilePreferences::MaxTextBytes + 1, 'x'));
  EXPECT_EQ(heard, std::vector<std::string>{"IS_COLOR_VISION=1"});

  watch.Reset();
  preferences.SetInt("IS_COLOR_VISION", 0);
  EXPECT_EQ(heard.size(), 1u) << "an ended subscription hears nothing";
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const CorruptCase& c) { return out << c.name; }

class FilePreferencesCorruptTest : public FilePreferencesTest,
                                   public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(FilePreferencesCorruptTest, StartsOnDefaultsAndKeepsTheBadFileAsideUnchanged) {
  const CorruptCase& c = GetParam();
  // The bytes must be in place before the store is constructed, because loading happens at
  // construction.
  WriteBytes(File(), c.bytes);

  FilePreferences preferences(folder.Path());
  EXPECT_EQ(preferences.GetString("ACCOUNT_ID", "none"), "none") << c.name;
  EXPECT_EQ(preferences.GetInt("IS_COLOR_VISION", 0), 0) << c.name;
  // Exactly one line is expected, so a bad file must not be reported once per entry or again on
  // each read.
  ASSERT_EQ(log.Lines().size(), 1u) << c.name;
  EXPECT_TRUE(log.Contains("starting on defaults")) << log.Lines().front();

  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u) << c.name;
  EXPECT_TRUE(log.Contains(aside.front().string())) << "the log names where the file went: " << log.Lines().front();
  EXPECT_FALSE(fs::exists(File())) << c.name;

  preferences.SetString("ACCOUNT_ID", "AB12C");
  preferences.Flush();
  // Compared only after a new save has gone through, which shows that saving leaves the kept file
  // alone.
  EXPECT_EQ(ReadBytes(aside.front()), c.bytes) << c.name << ": the kept file is byte for byte the old one";
  EXPECT_EQ(FilePreferences(folder.Path()).GetString("ACCOUNT_ID", ""), "AB12C") << c.name;
}

// One bad entry rejects the whole file, good entries included. The numeric rows sit outside their
// types: 4294967296 is 2 to the power 32, and 1e39 exceeds the largest float, about 3.4e38. The
// garbage row passes its length, 4 raw bytes plus 11 letters making 15, because the leading zero
// byte would otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, FilePreferencesCorruptTest,
    ::testing::Values(
        CorruptCase{"empty file", ""},
        CorruptCase{"cut off mid-write", R"({"ACCOUNT_ID": {"type": "text", "val)"},
        CorruptCase{"not an object", R"([1, 2, 3])"},
        CorruptCase{"binary garbage", std::string("\x00\xff\xfe\x01preferences", 15)},
        CorruptCase{"untagged value", R"({"ACCOUNT_ID": "AB12C"})"},
        CorruptCase{"unknown type tag", R"({"ACCOUNT_ID": {"type": "bool", "value": true}})"},
        CorruptCase{"value of another type than its tag", R"({"IS_COLOR_VISION": {"type": "int", "value": "1"}})"},
        CorruptCase{"int out of 32 bits", R"({"TOTAL_CHALLENGES": {"type": "int", "value": 4294967296}})"},
        CorruptCase{"float out of range", R"({"BGMUSIC_VOLUME_ADJUSTMENT": {"type": "float", "value": 1e39}})"},
        CorruptCase{"one bad entry among good ones",
                    R"({"ACCOUNT_ID": {"type": "text", "value": "AB12C"}, "X": {"type": "int"}})"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) {
      // Test names may hold only letters, digits and underscores, so "cut off mid-write" becomes
      // "cut_off_mid_write". Two case names must not become equal this way, since names within a
      // suite have to be unique. The cast is needed because isalnum is undefined for negative char
      // values.
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(FilePreferencesTest, AFileThatCannotBeReadIsMovedAsideLikeACorruptOne) {
  // A directory under the file's name cannot be read as a file, which forces a read error without
  // relying on permissions. The file inside shows that the move keeps the contents.
  fs::create_directory(File());
  WriteBytes(File() / "inside", "kept");

  FilePreferences preferences(folder.Path());
  EXPECT_TRUE(log.Contains("could not be read")) << (log.Lines().empty() ? "no log line" : log.Lines().front());
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside.front() / "inside"), "kept");

  preferences.SetInt("TOTAL_CHALLENGES", 3);
  preferences.Flush();
  EXPECT_EQ(FilePreferences(folder.Path()).GetInt("TOTAL_CHALLENGES", 0), 3);
}

// Sets a file-size limit for the process so a write fails partway, as on a
// full disk; restores the limit and SIGXFSZ afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &_previous);
    // By default SIGXFSZ ends the process; with the signal ignored, the oversized write returns an
    // error that the store can handle.
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = _previous;
    // Lowers only the soft limit. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &_previous);
    // Comes after the limit is lifted, so that no write can meet the limit while the default
    // action is back in force.
    std::signal(SIGXFSZ, _previousHandler);
  }

 private:
  rlimit _previous{};
  void (*_previousHandler)(int) = SIG_DFL;
};

TEST_F(FilePreferencesTest, AWriteThatFailsHalfwayLeavesThePreviousFileWhole) {
  FilePreferences preferences(folder.Path());
  preferences.SetString("ACCOUNT_ID", "AB12C");
  preferences.SetFloat("BGMUSIC_VOLUME_ADJUSTMENT", 0.25f);
  preferences.Flush();
  const std::string before = ReadBytes(File());

  {
    // The new text adds at least 4096 bytes but only 64 are allowed beyond the old size, so the
    // write starts and then fails. Flush has to run inside this scope, or the save could happen
    // after the limit is lifted.
    FileSizeLimit limit(before.size() + 64);
    preferences.SetString("LAST_AD_WATCHED", std::string(4096, 'x'));
    preferences.Flush();
  }

  EXPECT_EQ(ReadBytes(File()), before) << "the old file is untouched";
  EXPECT_EQ(FolderEntries(), std::vector<fs::path>{FilePreferences::FileName}) << "the partial file is removed";
  EXPECT_TRUE(log.Contains("could not be saved")) << (log.Lines().empty() ? "no log line" : log.Lines().front());
  EXPECT_EQ(preferences.GetString("LAST_AD_WATCHED", "").size(), 4096u) << "the value stays readable this run";

  const FilePreferences restarted(folder.Path());
  EXPECT_EQ(restarted.GetString("ACCOUNT_ID", ""), "AB12C");
  // 0.25 is exact in binary, so plain equality holds, and the fallback 0.5 differs so that a lost
  // value cannot pass.
  EXPECT_EQ(restarted.GetFloat("BGMUSIC_VOLUME_ADJUSTMENT", 0.5f), 0.25f);
  EXPECT_EQ(restarted.GetString("LAST_AD_WATCHED", "absent"), "absent");

  // Another set is what prompts a new save; it writes the whole set of values, not just the
  // changed one.
  preferences.SetInt("TOTAL_CHALLENGES", 1);
  preferences.Flush();
  EXPECT_EQ(FilePreferences(folder.Path()).GetString("LAST_AD_WATCHED", "").size(), 4096u)
      << "the next successful save carries the value that failed before";
}

TEST_F(FilePreferencesTest, AFolderThatRefusesNewFilesLeavesThePreviousFileWhole) {
  FilePreferences preferences(folder.Path());
  preferences.SetString("ACCOUNT_ID", "AB12C");
  preferences.Flush();
  const std::string before = ReadBytes(File());
  {
    const LockedFolder locked(folder.Path());
    // The skip returns from the test body, which also ends the lock before the fixture removes the
    // folder.
    if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a folder immutable";
    preferences.SetString("ACCOUNT_ID", "ZZZZZ");
    preferences.Flush();
  }
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_TRUE(log.Contains("could not be saved"));
  EXPECT_EQ(FilePreferences(folder.Path()).GetString("ACCOUNT_ID", ""), "AB12C");
}

TEST_F(FilePreferencesTest, ABadFileThatCannotBeMovedAsideIsNeverOverwritten) {
  WriteBytes(File(), "{ not json");
  // Held by pointer so that the store can be constructed while the folder is locked and still live
  // after the lock ends.
  std::unique_ptr<FilePreferences> preferences;
  {
    const LockedFolder locked(folder.Path());
    if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a folder immutable";
    preferences = std::make_unique<FilePreferences>(folder.Path());
  }
  EXPECT_TRUE(log.Contains("could not be moved aside")) << (log.Lines().empty() ? "no log line" : log.Lines().front());
  // The folder is writable again, yet this run must not save over the only copy.
  preferences->SetString("ACCOUNT_ID", "AB12C");
  preferences->Flush();
  EXPECT_EQ(preferences->GetString("ACCOUNT_ID", ""), "AB12C") << "the run goes on in memory";
  EXPECT_EQ(ReadBytes(File()), "{ not json");
}

TEST_F(FilePreferencesTest, OversizedKeysAndTextsAreRefusedAndThePreviousValueStays) {
  FilePreferences preferences(folder.Path());
  preferences.SetString("LAST_AD_WATCHED", "kept");
  // One byte over the limit here and exactly at the limit two lines below, which pins the boundary
  // as inclusive.
  preferences.SetString("LAST_AD_WATCHED", std::string(FilePreferences::MaxTextBytes + 1, 'x'));
  preferences.SetInt(std::string(FilePreferences::MaxKeyBytes + 1, 'K'), 1);
  preferences.SetString("LAST_COIN_RESET", std::string(FilePreferences::MaxTextBytes, 'y'));
  preferences.Flush();

  EXPECT_EQ(preferences.GetString("LAST_AD_WATCHED", ""), "kept");
  EXPECT_EQ(preferences.GetInt(std::string(FilePreferences::MaxKeyBytes + 1, 'K'), 0), 0);
  EXPECT_EQ(preferences.GetString("LAST_COIN_RESET", "").size(), FilePreferences::MaxTextBytes)
      << "at the limit is kept";
  EXPECT_TRUE(log.Contains("\"LAST_AD_WATCHED\" refused")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("key is longer than")) << ::testing::PrintToString(log.Lines());
  // The file should hold one text of the maximum length plus small entries. A second oversized
  // text would push it past twice the limit.
  EXPECT_LT(ReadBytes(File()).size(), 2 * FilePreferences::MaxTextBytes);
  EXPECT_EQ(FilePreferences(folder.Path()).GetString("LAST_AD_WATCHED", ""), "kept");
}

TEST_F(FilePreferencesTest, ASetThatWouldGrowTheFilePastItsLimitIsRefused) {
  FilePreferences preferences(folder.Path());
  const std::string text(FilePreferences::MaxTextBytes, 'z');
  int kept = 0;
  // Forty texts of maximum length must exceed the file limit for this test to work, so raising
  // that limit may call for more rounds. A refused key reads back as the empty fallback and is not
  // counted.
  for (int i = 0; i < 40; ++i) {
    const std::string key = "KEY" + std::to_string(i);
    preferences.SetString(key, text);
    kept += preferences.GetString(key, "") == text ? 1 : 0;
  }
  preferences.Flush();
  // Some sets must succeed and some must fail: a store that refused everything, or nothing, would
  // not pass.
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 40);
  EXPECT_TRUE(log.Contains("would grow past")) << ::testing::PrintToString(log.Lines());
  EXPECT_LE(ReadBytes(File()).size(), FilePreferences::MaxFileBytes);
}

TEST_F(FilePreferencesTest, AFileFarLargerThanPreferencesNeedIsSetAsideUnread) {
  // Valid, but ten megabytes: every save would rewrite all of it.
  std::string huge = R"({"ACCOUNT_ID": {"type": "text", "value": "AB12C"}, "PADDING": {"type": "text", "value": ")";
  // The JSON is well formed and its entries are correctly tagged, so size alone, 10,485,760
  // padding bytes plus the wrapping, is the reason to set it aside.
  huge += std::string(10 * 1024 * 1024, 'p') + R"("}})";
  WriteBytes(File(), huge);

  FilePreferences preferences(folder.Path());
  EXPECT_EQ(preferences.GetString("PADDING", "").size(), 0u);
  EXPECT_TRUE(log.Contains("is larger than")) << ::testing::PrintToString(log.Lines());
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::file_size(aside.front()), huge.size()) << "kept as it was";
}

// A write that waits until the test lets it go (or a few seconds pass), and
// the threads writes ran on.
struct GatedWrites {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  int writes = 0;
  std::vector<std::thread::id> threads;

  CoalescingFileWriter::WriteFunction Function() {
    // Captures this, so the gate must outlive any store that uses the function; the test declares
    // it outside the store's scope.
    return [this](const fs::path& target, std::string_view bytes, std::string& failure) {
      {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so Open can get in. The predicate covers spurious wake-ups
        // and a gate opened before the wait began. After three seconds the write goes ahead
        // anyway, so a gate left shut delays a test but cannot hang it.
        opened.wait_for(lock, std::chrono::seconds(3), [this] { return open; });
        ++writes;
        threads.push_back(std::this_thread::get_id());
      }
      // Runs after the lock is released, so slow disk work does not block Open.
      return WriteFileAtomically(target, bytes, failure);
    };
  }
  void Open() {
    std::lock_guard lock(mutex);
    // Changed under the mutex, so a writer cannot check the flag, miss the notification and then
    // sleep until the timeout.
    open = true;
    opened.notify_all();
  }
};

TEST_F(FilePreferencesTest, SetsInQuickSuccessionAreWrittenOffTheCallersThreadAndCoalesced) {
  GatedWrites gate;
  {
    FilePreferences preferences(folder.Path(), gate.Function());
    // A volume slider dragged across: a hundred Sets while the disk is slow.
    for (int i = 0; i <= 100; ++i) preferences.SetFloat("BGMUSIC_VOLUME_ADJUSTMENT", static_cast<float>(i) / 100);
    EXPECT_EQ(preferences.GetFloat("BGMUSIC_VOLUME_ADJUSTMENT", 0), 1.0f) << "readable at once";
    // Opened before the scope ends, because the destructor waits for the pending write and would
    // otherwise sit out the timeout.
    gate.Open();
  }  // the destructor writes what is pending
  std::lock_guard lock(gate.mutex);
  // Of the 101 sets, the first may already be held at the gate with 0.0. The later ones replace
  // each other while it waits, leaving one more write with 1.0.
  EXPECT_LE(gate.writes, 2) << "the first write, then only the newest of the rest";
  for (std::thread::id thread : gate.threads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(FilePreferences(folder.Path()).GetFloat("BGMUSIC_VOLUME_ADJUSTMENT", 0), 1.0f);
}

}  // namespace
}  // namespace zr
