// The operator's statistics page, built as the program builds it and driven
// through taps and typed text: its counts and look-ups against reading every
// account (on both backends), and each road through the page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "accounts/account_info.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/stats_reference.h"
#include "menus/statistics_scene.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/store/memory_document_store.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/testing/fake_clock.h"

namespace zr::testing {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

struct MemoryStore {
  static constexpr const char* kName = "memory";
  explicit MemoryStore(MainThreadQueue& queue) : store(queue) {}
  DocumentStore& Store() { return store; }
  MemoryDocumentStore store;
};

struct SqliteStore {
  static constexpr const char* kName = "sqlite";
  static int NextFolderNumber() {
    static int next = 0;
    return next++;
  }
  explicit SqliteStore(MainThreadQueue& queue)
      // A name of this process's own: test processes run side by side.
      : folder(std::filesystem::temp_directory_path() /
               ("zr_statistics_" + std::to_string(::getpid()) + "_" + std::to_string(NextFolderNumber()))) {
    std::filesystem::create_directories(folder);
    SqliteStoreOptions options;
    options.path = (folder / "documents.db").string();
    options.schema = GameStoreSchema();
    store = SqliteDocumentStore::Open(queue, options);
  }
  ~SqliteStore() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  DocumentStore& Store() { return *store; }
  std::filesystem::path folder;
  std::unique_ptr<SqliteDocumentStore> store;
};

struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};

ValueMap Account(const std::string& id, const std::string& name, UtcTime created, UtcTime login,
                 std::vector<std::int32_t> themes = {1}) {
  AccountInfo info;
  info.AccountID = id;
  info.DisplayName = name;
  info.CreatedTime = created;
  info.LastLoginTime = login;
  info.UnlockedThemes = std::move(themes);
  return ToMap(info);
}

// The page on its own scene, on a store of accounts.
template <class Backend>
class StatisticsPageScenario : public ::testing::Test {
 protected:
  StatisticsPageScenario() {
    engine.CreateObject("Services").AddComponent<CloudStoreUtility>(backend.Store());
    page = &BuildStatisticsScene(engine, clock);
    engine.Step();
  }

  // Steps frames until `done` holds; SQLite answers from its own thread, so
  // the wait is bounded in real time too.
  bool RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
    }
    return true;
  }

  void Write(const std::vector<ValueMap>& accounts) {
    WriteBatch batch;
    for (const ValueMap& account : accounts) batch.Set("AccountInfo", *account.at("AccountID").If<std::string>(), account);
    std::optional<StoreStatus> status;
    backend.Store().Commit(std::move(batch), [&](StoreStatus written) { status = written; });
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
    ASSERT_EQ(*status, StoreStatus::Ok);
  }

  QuerySnapshot EveryAccount() {
    std::optional<QuerySnapshot> all;
    backend.Store().RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot& found) { all = found; });
    EXPECT_TRUE(RunUntil([&] { return all.has_value(); }));
    return all.value_or(QuerySnapshot{});
  }

  GameObject& Find(const std::string& path) {
    GameObject* found = engine.Find("StatisticsPage/Page/" + path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  std::vector<std::string> Counts() {
    return {page->playerCount->Text(), page->playersToday->Text(), page->playersHourly->Text(),
            page->themesLabel->Text()};
  }

  std::vector<std::string> Found() {
    return {page->accountID->Text(), page->accountName->Text(), page->accountThemes->Text()};
  }

  // Taps REFRESH and lets the store answer every count.
  void Refresh() {
    ASSERT_TRUE(engine.Events().Tap(Find("Counts/refreshButton")));
    Settle();
  }

  void Type(InputField& field, const std::string& text) {
    ASSERT_TRUE(engine.Events().Tap(field.gameObject())) << "the field is covered";
    field.SetText("");
    engine.Events().TextEntered(text);
    ASSERT_EQ(field.Text(), text);
  }

  // Types the look-up, taps FIND and lets the store answer (a few frames
  // after the answer would have come; nothing changes when none is found).
  void FindAccount(const std::string& id, const std::string& name) {
    Type(*page->idInput, id);
    Type(*page->nameInput, name);
    ASSERT_TRUE(engine.Events().Tap(Find("LookUp/findButton")));
    Settle();
  }

  void Settle() {
    std::optional<QuerySnapshot> marker;
    backend.Store().RunQuery(Query::All("Nothing"), [&](StoreStatus, const QuerySnapshot& found) { marker = found; });
    ASSERT_TRUE(RunUntil([&] { return marker.has_value(); })) << "the store answers in call order";
    engine.Step();
  }

  VirtualFrameClock frames{200};
  Engine engine{frames};
  FakeClock clock;
  Backend backend{engine.MainThread()};
  StatsPage* page = nullptr;
};

using Backends = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StatisticsPageScenario, Backends, BackendNames);

// Accounts at the cut-offs, around "now" in a zone: just after local
// midnight on the first of a month, just after midnight on New Year's day
// ahead of UTC, and in the repeated hour of the nights clocks go back. "now"
// is 0.7 s past its second, which the cut-offs drop. The cases run in time
// order, more than a day apart, on one store.
TYPED_TEST(StatisticsPageScenario, CountsAgreeWithReadingEveryAccount) {
  struct Case {
    std::string zone;
    UtcTime now;
  };
  using date::sys_days;
  using date::year;
  const std::vector<Case> cases = {
      {"Europe/Berlin", sys_days{year{2024} / 2 / 29} + hours(23) + minutes(20)},     // 1 March, 00:20
      {"Pacific/Auckland", sys_days{year{2024} / 4 / 6} + hours(14) + minutes(30)},   // 02:30, the second time
      {"Europe/Berlin", sys_days{year{2024} / 10 / 27} + hours(1) + minutes(30)},     // 02:30, the second time
      {"Asia/Kolkata", sys_days{year{2024} / 12 / 31} + hours(18) + minutes(35)},     // 1 January, 00:05
  };
  const microseconds tick(1);
  std::int64_t run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ++run;
    this->clock.SetTimeZone(c.zone);
    this->clock.SetUtcNow(c.now + std::chrono::milliseconds(700));
    const UtcTime second = c.now;
    const UtcTime hour = second - hours(1), day = second - hours(24), old = second - hours(24 * 400);
    const std::string p = "R" + std::to_string(run);
    // By the wall clock, "two hours" is within the hour on the nights
    // clocks go back: it must not count.
    this->Write({
        Account(p + "001", "at the hour", hour, hour, {1, 2}),
        Account(p + "002", "just before the hour", hour - tick, hour - tick, {1}),
        Account(p + "003", "thirty minutes", second - minutes(30), old, {}),
        Account(p + "004", "two hours", second - hours(2), second - hours(2), {3}),
        Account(p + "005", "at the day", day, day, {1, 3, 5}),
        Account(p + "006", "just before the day", day - tick, day - tick, {1}),
        Account(p + "007", "within this second", second + microseconds(699'000), second, {2, 1}),
        Account(p + "008", "old", old, old, {1}),
    });
    const StatsFigures expected = FiguresFromEveryAccount(this->EveryAccount(), this->clock.UtcNow());
    this->Refresh();
    EXPECT_THAT(this->Counts(), ::testing::ElementsAre(PlayerCountText(expected), PlayedText(expected),
                                                       CreatedText(expected), ThemesText(expected)));
    const StatsFigures byHand{8 * run, 2, 5, 3, 6, 3 * run};
    EXPECT_EQ(expected, byHand) << "expected " << PlayedText(byHand) << ", " << CreatedText(byHand) << ", got "
                                << PlayedText(expected) << ", " << CreatedText(expected);
  }
}

// Parts of names typed into the page find the account reading every account
// finds first, or leave the labels when there is none.
TYPED_TEST(StatisticsPageScenario, NameLookUpsAgreeWithReadingEveryAccount) {
  const UtcTime t = this->clock.UtcNow();
  this->Write({
      Account("KD21X", "Hannah", t, t, {1, 4}),
      Account("AB12C", "hannah", t, t),
      Account("ZZ9ZZ", "Zoë Ångström", t, t),
      Account("M0M0M", "日本語の名前", t, t),
      Account("Q1Q1Q", "Anna-Lena \"Ace\"", t, t, {}),
      Account("C0DE5", "ANNA", t, t),
  });
  const QuerySnapshot every = this->EveryAccount();
  const std::vector<std::string> parts = {"annah", "Hann", "HANN", "nn", "a", "A", "ö", "Ångs", "ngstrom",
                                          "名前", "\"Ace\"", "na-Le", "ANNA", "xyz"};
  for (const std::string& part : parts) {
    const std::string before = this->page->accountID->Text();
    this->FindAccount("", part);
    EXPECT_EQ(this->page->accountID->Text(), FirstAccountNamed(every, part).value_or(before)) << part;
  }
}

using MemoryPage = StatisticsPageScenario<MemoryStore>;

// The roads through the look-up: by ID in any case (the ID wins over a name),
// by name, nothing found, a failed read, both fields empty, and Enter.
TEST_F(MemoryPage, LookUpRoads) {
  const UtcTime t = this->clock.UtcNow();
  this->Write({Account("KD21X", "Hannah", t, t, {1, 4, 6}), Account("AB12C", "Bob", t, t)});
  const std::vector<std::string> shown = {"KD21X", "Hannah", "3"};
  LogCapture log;
  this->FindAccount("kd21x", "Bob");
  EXPECT_EQ(this->Found(), shown);
  EXPECT_TRUE(log.Contains("INPUT TEXT: kd21x"));

  this->FindAccount("ZZZZZ", "Bob");
  EXPECT_EQ(this->Found(), shown) << "an unknown ID leaves the labels, and the name is not tried";
  this->FindAccount("", "Nobody");
  EXPECT_EQ(this->Found(), shown);
  this->backend.store.FailNextReads(1);
  this->FindAccount("", "Bob");
  EXPECT_EQ(this->Found(), shown) << "a failed read leaves the labels";
  this->FindAccount("", "");
  EXPECT_EQ(this->Found(), shown);

  this->FindAccount("", "Bo");
  EXPECT_THAT(this->Found(), ::testing::ElementsAre("AB12C", "Bob", "1"));

  this->Type(*this->page->idInput, "KD21X");
  this->engine.Events().EditKeyPressed(EditKey::Submit);
  this->Settle();
  EXPECT_EQ(this->Found(), shown) << "Enter in a field finds too";
}

// A failed count leaves its label as it was; the next refresh fills it.
TEST_F(MemoryPage, FailedCountLeavesItsLabel) {
  const UtcTime t = this->clock.UtcNow();
  this->Write({Account("KD21X", "Hannah", t, t, {1, 4})});
  this->backend.store.FailNextReads(1);
  this->Refresh();
  EXPECT_EQ(this->page->playerCount->Text(), "TOTAL PLAYERS: -");
  EXPECT_EQ(this->page->themesLabel->Text(), "PLAYERS WHO BOUGHT THEMES: 1");
  this->Refresh();
  EXPECT_EQ(this->page->playerCount->Text(), "TOTAL PLAYERS: 1");
}

}  // namespace
}  // namespace zr::testing
