// Which account the desktop start plays as, start after start, on a real
// game file and preferences file: a lost, damaged or odd "ACCOUNT_ID" never
// costs the player the account (coins, streaks) the game file holds.
#include "app/quick_start.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "app/game_services.h"
#include "app/round_picker_scene.h"
#include "common/game_settings.h"
#include "common/preference_keys.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_label.h"
#include "platform/file_preferences.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/recording_web_links.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/seeded_random.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// How one start of the game ended.
struct Outcome {
  // Stays false with an empty `stoppedWith` when neither screen appears within the frame limit.
  bool playing = false;     // the round picker is up
  std::string stoppedWith;  // the error screen's title, if it stopped
  std::string explanation;
  std::string accountID;    // the account played as
  std::int32_t coins = 0;
};

// The folder lasts for the whole test, while Start builds the engine, store, preferences and
// services anew each time. Whatever one start knows of an earlier one has therefore come through
// the files.
class QuickStartTest : public ::testing::Test {
 protected:
  QuickStartTest() {
    // The process ID keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    static std::atomic<int> counter{0};
    folder = fs::temp_directory_path() / ("zirurize-quick-start-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(counter++));
    fs::create_directories(folder);
  }
  ~QuickStartTest() override { fs::remove_all(folder); }

  fs::path StoreFile() const { return folder / "documents.db"; }
  // The same name the preferences class uses itself, so deleting or damaging this path hits the
  // file the next start reads.
  fs::path PreferencesFile() const { return folder / FilePreferences::FileName; }

  // One run of the program, from an empty engine to the round picker or the
  // error screen; `play` runs while the player plays, before the game ends.
  Outcome Start(QuickStartOptions options = {}, const std::function<void()>& play = {}) {
    VirtualFrameClock frames{200};
    Engine engine{frames};
    SqliteStoreOptions storeOptions;
    storeOptions.path = StoreFile().string();
    storeOptions.schema = GameStoreSchema();
    // The store is given the engine's main-thread queue, so the engine has to outlive it. Locals
    // are destroyed in reverse order, which is why the engine is declared first.
    auto store = SqliteDocumentStore::Open(engine.MainThread(), storeOptions);
    EXPECT_NE(store, nullptr);
    FilePreferences preferences(folder);
    FakeClock clock;
    // A different seed for each start of a test. With the same one, a second new account would
    // draw the same random numbers as the first.
    SeededRandom random{static_cast<std::uint32_t>(++starts)};
    RecordingAudioOutput audio;
    RecordingClipboard clipboard;
    RecordingShareSheet shareSheet;
    FakeScreenCapture screen;
    RecordingWebLinks links;
    ScriptedAdvertMediation adverts;
    GamePlatform platform{*store, preferences, clock, random, audio, clipboard, shareSheet, screen, links, adverts,
                          DefaultGameSettings(), {}, folder / "cache", "CRANE\nPLANET\n", "SLATE\n", DigitGrouping{}};
    GameServices services = CreateGameServices(engine, platform);
    RegisterGameScenes(engine, platform);
    // The run counts as playing once this scene is up, so it has to be registered before the start
    // screen is created.
    RegisterRoundPickerScene(engine.Scenes(), Board::Tiles);
    // Set here for every start, whatever the caller put in the options, so the screen and the
    // opened store name the same file.
    options.storeFile = StoreFile();
    CreateQuickStartScreen(engine, std::move(options));

    Outcome outcome;
    // A start that reaches neither screen ends after 4000 frames with an outcome that fails the
    // caller's checks, instead of hanging.
    for (int frame = 0; frame < 4000; ++frame) {
      engine.Step();
      if (GameObject* error = engine.Find("StartUpError")) {
        outcome.stoppedWith = error->engine().Find("StartUpError/Page/Title")->GetComponent<TextLabel>()->Text();
        outcome.explanation = engine.Find("StartUpError/Page/Explanation")->GetComponent<TextLabel>()->Text();
        break;
      }
      // The scene's name alone is not enough: the start is over only when loading has finished as
      // well.
      if (engine.Scenes().ActiveSceneName() == SceneNames::MainMenuScene && !engine.Scenes().IsLoading()) {
        outcome.playing = true;
        break;
      }
      // Frames run on a virtual clock and can rush ahead of work on real files. One millisecond
      // every eighth frame adds up to 500 sleeps, at least half a second of real time over the
      // whole limit.
      if (frame % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read before `play` runs, so coins given there do not appear in this outcome but in that of
    // the next start. It is also read on the error path, and before the objects are destroyed.
    outcome.accountID = services.accounts->GetAccountID();
    outcome.coins = services.accounts->GetCoins();
    if (outcome.playing && play) play();
    services.friends->StopListening();
    // No frame runs after `play`, so what it changed must reach the file without another engine
    // step. The store is still open here and closes only when the function returns.
    engine.DestroyAllObjects();
    return outcome;
  }

  // Every account document in the game file.
  std::vector<std::string> AccountsInFile() {
    // No engine runs between starts, so the query gets a queue of its own. Its answer is delivered
    // only when that queue is drained, hence the loop until `done`.
    MainThreadQueue queue;
    SqliteStoreOptions options;
    options.path = StoreFile().string();
    options.schema = GameStoreSchema();
    auto store = SqliteDocumentStore::Open(queue, options);
    std::vector<std::string> ids;
    bool done = false;
    store->RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot& result) {
      for (const DocumentSnapshot& document : result.Documents) ids.push_back(document.Id);
      done = true;
    });
    while (!done) queue.Drain();
    return ids;
  }

  void WriteAccountIdPreference(const std::string& text) {
    FilePreferences preferences(folder);
    WritePref(preferences, PrefKeys::AccountId, text);
  }

  // The first start: one account, which then earns coins.
  std::string FirstPlayer() {
    // The 250 coins mark this account: a later start that shows them is playing this record and
    // not a fresh one.
    const Outcome first = Start({}, [] { AccountUtility::Instance->GiveCoins(250); });
    EXPECT_TRUE(first.playing) << first.stoppedWith << " " << first.explanation;
    return first.accountID;
  }

  fs::path folder;
  int starts = 0;
};

TEST_F(QuickStartTest, TheFirstStartMakesOneAccountAndTheNextOnesPlayIt) {
  const std::string id = FirstPlayer();
  EXPECT_EQ(AccountsInFile(), std::vector<std::string>{id});
  const Outcome again = Start();
  EXPECT_TRUE(again.playing);
  EXPECT_EQ(again.accountID, id);
  EXPECT_EQ(again.coins, 250);
}

// A preferences file that is lost, damaged, or names the account oddly: the
// game goes on with the one account of the game file, never a new one.
TEST_F(QuickStartTest, AnAccountPointerThatIsLostOrOddFindsTheAccountOfTheGameFile) {
  const std::string id = FirstPlayer();
  std::string lowerCase = id;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can have.
  for (char& c : lowerCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"preferences file deleted", [&] { fs::remove(PreferencesFile()); }},
      {"preferences file damaged", [&] { std::ofstream(PreferencesFile()) << "{ \"ACCOUNT_ID\": "; }},
      {"ID in lower case with a space", [&] { WriteAccountIdPreference(" " + lowerCase); }},
      {"ID of another game file", [&] { WriteAccountIdPreference("ZZZZZ"); }},
      {"no ID at all", [&] { WriteAccountIdPreference("not an ID!"); }},
  };
  // The cases share one folder and build on each other. Each starts from the pointer the previous
  // start mended, which the last check in the loop confirms.
  for (const Case& c : cases) {
    c.damage();
    const Outcome outcome = Start();
    EXPECT_TRUE(outcome.playing) << c.what << ": " << outcome.stoppedWith;
    EXPECT_EQ(outcome.accountID, id) << c.what;
    EXPECT_EQ(outcome.coins, 250) << c.what << ": the player's coins are there";
    EXPECT_EQ(AccountsInFile(), std::vector<std::string>{id}) << c.what << ": no second account";
    // Opens the file afresh and spells the key out, so the check covers what is on disk under that
    // exact name and not a value held in memory.
    EXPECT_EQ(FilePreferences(folder).GetString("ACCOUNT_ID", ""), id) << c.what << ": the pointer is mended";
  }
}

TEST_F(QuickStartTest, WithSeveralAccountsAndNoPointerItNamesThemAndStops) {
  const std::string first = FirstPlayer();
  QuickStartOptions another;
  // Without this the start would go on with the account it already has, as the first test shows.
  another.newAccount = true;
  another.displayName = "BOB";
  const Outcome second = Start(another);
  ASSERT_TRUE(second.playing) << "--new-account makes a second account";
  ASSERT_NE(second.accountID, first);

  // Two accounts and no pointer: now nothing tells which one this player owns, and picking one
  // could hand over the wrong coins.
  fs::remove(PreferencesFile());
  const Outcome stopped = Start();
  EXPECT_FALSE(stopped.playing);
  EXPECT_EQ(stopped.stoppedWith, "WHICH PLAYER ARE YOU?");
  // Each account is listed as its ID with the display name in brackets. The first was made without
  // a name in its options and shows up as PLAYER.
  EXPECT_NE(stopped.explanation.find(first + " (PLAYER)"), std::string::npos) << stopped.explanation;
  EXPECT_NE(stopped.explanation.find(second.accountID + " (BOB)"), std::string::npos) << stopped.explanation;
  EXPECT_EQ(AccountsInFile().size(), 2u) << "nothing made unasked";

  QuickStartOptions choose;
  choose.accountID = first;
  const Outcome chosen = Start(choose);
  EXPECT_TRUE(chosen.playing);
  EXPECT_EQ(chosen.accountID, first);
  EXPECT_EQ(chosen.coins, 250);
  // Started without options, so the ID can only come from the pointer that the chosen start saved.
  EXPECT_EQ(Start().accountID, first) << "the choice is kept";
}

TEST_F(QuickStartTest, AChosenAccountThatIsNotInTheFileStops) {
  FirstPlayer();
  QuickStartOptions choose;
  choose.accountID = "QQQQQ";
  // An ID that is asked for outright gets no fallback. An odd pointer in the preferences leads to
  // the file's only account, but here that would play an account the player did not name.
  const Outcome outcome = Start(choose);
  EXPECT_EQ(outcome.stoppedWith, "ACCOUNT NOT FOUND!");
  EXPECT_EQ(AccountsInFile().size(), 1u);
  // The failed choice must not replace the saved pointer or change the account; the 250 coins show
  // that the next plain start still finds it.
  EXPECT_EQ(Start().coins, 250) << "the device's own account is still the one it plays";
}

}  // namespace
}  // namespace zr
