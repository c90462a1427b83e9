// A daily's entry written back to a real SQLite file while the file system is
// full, or while another process holds the file's write lock: the entry is
// kept, shown as not saved, and stored once the disk has room or the lock is
// gone; a fresh start then finds it.

#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/pending_writes_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "records/dailies_utility.h"

namespace zr {
namespace {

constexpr const char* kPlayer = "ABCDE";

// The game's records services on a SQLite file, as one start of the game.
class GameOnFile {
 public:
  GameOnFile(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
    SqliteStoreOptions options;
    options.path = file.string();
    options.schema = GameStoreSchema();
    options.busyTimeout = busyTimeout;
    StoreOpenError error;
    store = SqliteDocumentStore::Open(engine.MainThread(), options, &error);
    EXPECT_NE(store, nullptr) << error.message;
    if (store == nullptr) return;
    WritePref(preferences, PrefKeys::AccountId, kPlayer);
    GameObject& object = engine.CreateObject("Services");
    object.AddComponent<CloudStoreUtility>(*store);
    writes = &object.AddComponent<PendingWritesUtility>(*store);
    object.AddComponent<AccountUtility>(preferences, clock);
    dailies = &object.AddComponent<DailiesUtility>(preferences, clock);
    engine.RunFrames(1);
  }
  ~GameOnFile() {
    engine.DestroyAllObjects();  // the program's shutdown: services first, then the store
    store.reset();
  }

  // Steps frames until `done` holds; the store answers on its own thread, so
  // a real-time deadline keeps a broken run from hanging.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::yield();
    }
    return true;
  }
  bool Loaded() {
    bool loaded = false;
    dailies->GrabPlayerDaily([&] { loaded = true; }, {});
    return RunUntil([&] { return loaded; });
  }
  std::size_t EasyEntries() const { return dailies->GetDailyGroupByDifficulty(Difficulty::Easy)->DailyEntries.size(); }

  VirtualFrameClock frames;
  Engine engine{frames};
  FakeClock clock;
  MemoryPreferences preferences;
  std::unique_ptr<SqliteDocumentStore> store;
  PendingWritesUtility* writes = nullptr;
  DailiesUtility* dailies = nullptr;
};

// Creates the record, then plays a daily while `block` keeps the file from
// taking it, checks that it waits as not saved, and lets `unblock` free the
// file until it is stored.
void PlayADailyThatWaitsFor(GameOnFile& game, const std::function<void()>& block,
                            const std::function<void()>& unblock) {
  bool created = false;
  game.dailies->CreateDaily([&] { created = true; });
  ASSERT_TRUE(game.RunUntil([&] { return created && game.writes->Idle(); }));
  ASSERT_FALSE(game.writes->HasUnsavedProgress());

  block();
  game.dailies->AddDailyEntry("CRANE", 3, true, Difficulty::Easy);
  ASSERT_TRUE(game.RunUntil([&] { return game.writes->HasUnsavedProgress(); })) << "the write did not fail";
  EXPECT_EQ(game.EasyEntries(), 1u) << "the entry stays in memory";

  unblock();
  ASSERT_TRUE(game.RunUntil([&] { return !game.writes->HasUnsavedProgress(); }))
      << "not stored once the file could take it";
}

class ProgressOnAFailingDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirurize-disk-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  bool mounted = false;
};

TEST_F(ProgressOnAFailingDisk, AnEntryWrittenOnAFullFileSystemIsStoredOnceThereIsRoom) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") != 0) {
    GTEST_SKIP() << "could not mount a tmpfs here: " << std::strerror(errno);
  }
  mounted = true;
  const std::filesystem::path file = folder / "documents.db";
  const std::filesystem::path filler = folder / "filler";
  {
    GameOnFile game(file, std::chrono::milliseconds(5000));
    ASSERT_NE(game.store, nullptr);
    PlayADailyThatWaitsFor(
        game,
        [&] {
          // Fill what is left of the file system, in pages.
          std::ofstream out(filler, std::ios::binary);
          const std::vector<char> page(4096, 'f');
          while (out.write(page.data(), static_cast<std::streamsize>(page.size())) && out.flush()) {
          }
        },
        [&] { std::filesystem::remove(filler); });
  }
  GameOnFile restarted(file, std::chrono::milliseconds(5000));
  ASSERT_NE(restarted.store, nullptr);
  ASSERT_TRUE(restarted.Loaded());
  EXPECT_EQ(restarted.EasyEntries(), 1u);
  EXPECT_TRUE(restarted.dailies->HasPlayerPlayedTodayByDifficulty(Difficulty::Easy));
}

TEST_F(ProgressOnAFailingDisk, AnEntryWrittenWhileAnotherProcessHoldsTheLockIsStoredOnceItIsGone) {
  const std::filesystem::path file = folder / "documents.db";
  sqlite3* other = nullptr;
  {
    GameOnFile game(file, std::chrono::milliseconds(50));
    ASSERT_NE(game.store, nullptr);
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    PlayADailyThatWaitsFor(
        game, [&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); },
        [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); });
  }
  sqlite3_close(other);
  GameOnFile restarted(file, std::chrono::milliseconds(5000));
  ASSERT_NE(restarted.store, nullptr);
  ASSERT_TRUE(restarted.Loaded());
  EXPECT_EQ(restarted.EasyEntries(), 1u);
}

TEST_F(ProgressOnAFailingDisk, AnEntryStillWaitingWhenTheGameClosesIsWrittenOnTheWayOut) {
  const std::filesystem::path file = folder / "documents.db";
  sqlite3* other = nullptr;
  {
    GameOnFile game(file, std::chrono::milliseconds(50));
    ASSERT_NE(game.store, nullptr);
    bool created = false;
    game.dailies->CreateDaily([&] { created = true; });
    ASSERT_TRUE(game.RunUntil([&] { return created && game.writes->Idle(); }));
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    game.dailies->AddDailyEntry("CRANE", 3, true, Difficulty::Easy);
    ASSERT_TRUE(game.RunUntil([&] { return game.writes->HasUnsavedProgress(); }));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // The window closes before the next try is due.
  }
  sqlite3_close(other);
  GameOnFile restarted(file, std::chrono::milliseconds(5000));
  ASSERT_NE(restarted.store, nullptr);
  ASSERT_TRUE(restarted.Loaded());
  EXPECT_EQ(restarted.EasyEntries(), 1u);
}

}  // namespace
}  // namespace zr
