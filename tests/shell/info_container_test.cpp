/*
 * Drives the header that shows the player's name and coin balance, and checks its coin count-up,
 * its sounds and the mark for unsaved data. A signed-up device from the service world supplies the
 * account, while a recording output notes which effects play. The tests change the balance through
 * the account service, call the header and then step frames, comparing label texts with the frame
 * times at which they appeared. The last two tests make the in-memory store fail or go offline to
 * see what the mark says.
 */
#include "shell/info_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accounts/pending_writes_utility.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/testing/recording_audio_output.h"
#include "shell/audio_utility.h"
#include "common/number_format.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using testing::ServiceWorld;
using testing::StoreKind;

// The engine counts time in microseconds, so this is one millisecond in its unit.
constexpr std::int64_t Ms = 1000;
// The default grouping, used to build expected texts. It gives the commas the label shows unless a
// test changes the device's grouping.
const DigitGrouping kPlain{};

// Owns a world with one signed-up device, the recording output and a header built under a canvas.
// The device's audio service has two effects and no music, so what it plays comes from the
// header's coin sounds.
class InfoContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1 ms frames, so every 15 ms step of a count lands on its own frame.
    world.frames.SetFrameStepMicros(Ms);
    // The account has to exist before the header is created, because the header reads the name and
    // the balance from it.
    world.SignUp(world.Device(), "Ada");
    AudioAssets sounds{
        {}, {RecordingAudioOutput::MakeClip("add_coins"), RecordingAudioOutput::MakeClip("remove_coins")}, 2};
    world.Device().object->AddComponent<AudioUtility>(output, world.Device().preferences, world.Device().random,
                                                      std::move(sounds));
    GameObject& canvas = world.engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    header = &Instantiate(InfoContainerTemplate(), canvas);
    // Runs the first frame of the new components, so each test begins with a header that is
    // already set up.
    world.engine.Step();
  }

  AccountUtility& Accounts() { return *world.Device().accounts; }
  const std::string& Shown() const { return header->coinsText->Text(); }

  // The effect names played so far, in order (source 0 is the music).
  std::vector<std::string> Effects() const {
    std::vector<std::string> played;
    for (const PlayRecord& record : output.Played()) {
      if (record.source > 0) played.push_back(record.clip);
    }
    return played;
  }

  struct Change {
    std::int64_t at;  // micros after UpdateCoins was called
    std::string text;
  };
  // Runs `seconds` frame by frame from `start`, noting each new label text.
  std::vector<Change> WatchLabel(std::int64_t start, double seconds, std::vector<std::int64_t>* soundTimes = nullptr) {
    // A time is noted after the step that made the change, so it is the time of that frame. The
    // sound count is taken on entry, which keeps effects from earlier cases out of the result.
    // Watching ends after the given seconds even if nothing changes.
    std::vector<Change> changes;
    std::string last = Shown();
    std::size_t sounds = Effects().size();
    std::int64_t end = start + static_cast<std::int64_t>(seconds * 1e6);
    while (world.engine.TimeMicros() < end) {
      world.engine.Step();
      // The assignment inside the entry also moves the comparison text forward, so each change is
      // recorded once and not again in every later frame.
      if (Shown() != last) changes.push_back({world.engine.TimeMicros() - start, last = Shown()});
      if (soundTimes && Effects().size() != sounds) {
        soundTimes->push_back(world.engine.TimeMicros() - start);
        sounds = Effects().size();
      }
    }
    return changes;
  }

  ServiceWorld world{StoreKind::Memory};
  RecordingAudioOutput output;
  InfoContainer* header = nullptr;
};

// The coins are given after the header was built, so the label can show them only because Show
// reads the account again.
TEST_F(InfoContainerTest, SetupShowsTheNameAndTheBalanceWithSeparators) {
  Accounts().GiveCoins(12345);
  header->Hide();
  EXPECT_FALSE(header->gameObject().IsActive());
  header->Show();
  EXPECT_TRUE(header->gameObject().IsActive());
  EXPECT_EQ(header->nameText->Text(), "Ada");
  EXPECT_EQ(Shown(), "12,345");
}

TEST_F(InfoContainerTest, TheBalanceAndItsCountUseTheDevicesGrouping) {
  // A point now separates groups of three digits, in place of the default comma.
  world.Device().generic->numberGrouping = DigitGrouping{".", "\3"};
  Accounts().GiveCoins(12345);
  header->Setup();
  EXPECT_EQ(Shown(), "12.345");

  // The count starts from the balance read back off the label.
  Accounts().GiveCoins(250);
  const std::int64_t start = world.engine.TimeMicros();
  header->UpdateCoins(0);
  std::vector<Change> changes = WatchLabel(start, 1);
  ASSERT_EQ(changes.size(), 25u);
  // 250 coins over 25 steps is 10 a step, from 12345 to 12355 and on to 12595. Reading the label
  // back must use the same grouping: taken as a decimal point, the separator would make the count
  // start near 12.
  EXPECT_EQ(changes.front().text, "12.355");
  EXPECT_EQ(changes.back().text, "12.595");
}

// Each case shows a balance, changes it behind the label's back and then asks for the count. The
// steps are 1, -20 and 10 coins; in the last case the first step goes from 990 to 1,000, so the
// label gains its separator on the way.
TEST_F(InfoContainerTest, CountsFromTheShownBalanceToTheNewOneIn25StepsOf15Ms) {
  struct Case {
    const char* name;
    std::int32_t shown, change;
    float delay;
    const char* sound;
  };
  const Case cases[] = {
      {"25 coins granted", 1000, 25, 1, "add_coins"},
      {"a theme bought for 500", 1200, -500, 0, "remove_coins"},
      {"counting into thousands", 990, 250, 1, "add_coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The balance carries over from the case before, so the difference is given, which may be
    // negative. After the first case it stands at 1025, so the second gives 175 to reach 1200.
    Accounts().GiveCoins(c.shown - Accounts().GetCoins());
    header->Setup();
    // Given after Setup, so the label still shows the old balance when the count begins.
    Accounts().GiveCoins(c.change);
    const std::int64_t start = world.engine.TimeMicros();
    header->UpdateCoins(c.delay);

    std::vector<std::int64_t> soundTimes;
    // The count itself takes 25 * 15 = 375 ms, so one second after the delay is enough to see it
    // end and to catch a change that comes too late.
    std::vector<Change> changes = WatchLabel(start, c.delay + 1, &soundTimes);
    // A delay of 0 still waits for the next frame.
    const std::int64_t soundAt = c.delay > 0 ? static_cast<std::int64_t>(c.delay * 1e6) : Ms;
    ASSERT_EQ(soundTimes.size(), 1u);
    EXPECT_EQ(soundTimes[0], soundAt);
    EXPECT_EQ(Effects().back(), c.sound);
    ASSERT_EQ(changes.size(), 25u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
      // Multiplying before dividing keeps the integer result exact, since the changes are
      // multiples of 25. For -500 the first step gives 1200 - 500 * 1 / 25 = 1180.
      std::int64_t expected = c.shown + static_cast<std::int64_t>(c.change) * static_cast<std::int64_t>(i + 1) / 25;
      EXPECT_EQ(changes[i].text, FormatN0(expected, kPlain)) << "step " << i + 1;
      // The first step comes 15 ms after the sound, not together with it. With a delay of 1 s the
      // labels change from 1.015 s to 1.375 s.
      EXPECT_EQ(changes[i].at, soundAt + 15 * Ms * static_cast<std::int64_t>(i + 1)) << "step " << i + 1;
    }
    EXPECT_EQ(Shown(), FormatN0(c.shown + c.change, kPlain));
  }
}

// A change of 0 counts as a gain, so remove_coins is kept for a balance that fell. The sound still
// waits for the delay, but the label text never differs from what it was.
TEST_F(InfoContainerTest, AnUnchangedBalanceStillPlaysAddCoinsAndStays) {
  Accounts().GiveCoins(1000);
  header->Setup();
  const std::int64_t start = world.engine.TimeMicros();
  header->UpdateCoins(1);
  std::vector<std::int64_t> soundTimes;
  std::vector<Change> changes = WatchLabel(start, 2, &soundTimes);
  EXPECT_TRUE(changes.empty());
  ASSERT_EQ(soundTimes.size(), 1u);
  EXPECT_EQ(soundTimes[0], 1000 * Ms);
  EXPECT_EQ(Effects(), std::vector<std::string>{"add_coins"});
  EXPECT_EQ(Shown(), "1,000");
}

TEST_F(InfoContainerTest, EveryCountEndsOnTheBalanceWithinOneExtraStep) {
  struct Case {
    std::int32_t shown, change;
  };
  // Float steps leave a one-coin count just short after 25 steps; near twenty
  // million a step of 0.04 coins does not move a float at all.
  const Case cases[] = {{1000, 1}, {1000, -3}, {20'000'000, 1}, {20'000'000, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " + " + std::to_string(c.change));
    Accounts().GiveCoins(c.shown - Accounts().GetCoins());
    header->Setup();
    Accounts().GiveCoins(c.change);
    const std::int64_t start = world.engine.TimeMicros();
    header->UpdateCoins(0);
    std::vector<Change> changes = WatchLabel(start, 1);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().text, FormatN0(c.shown + c.change, kPlain));
    // One millisecond for the first frame plus 26 steps of 15 ms gives 391 ms as the latest end.
    EXPECT_LE(changes.back().at, Ms + 26 * 15 * Ms);
  }
}

// After 0.1 s the first count is still on its way to 1,100 when the second starts towards 1,200.
// Starting a new count does not stop the old one; the later count also finishes later, so its
// target is what remains on the label. Each of them plays its own sound.
TEST_F(InfoContainerTest, ASecondCountRunsBesideTheFirstAndEachEndsOnItsOwnTarget) {
  Accounts().GiveCoins(1000);
  header->Setup();
  Accounts().GiveCoins(100);
  header->UpdateCoins(0);
  world.engine.RunFor(0.1);  // the first count is partway up
  Accounts().GiveCoins(100);
  header->UpdateCoins(0);
  world.engine.RunFor(1);
  EXPECT_EQ(Shown(), "1,200");
  EXPECT_EQ(Effects(), (std::vector<std::string>{"add_coins", "add_coins"}));
}

// An empty label gives no starting number, so the count starts at the balance and is already at
// its end. The single change is from the empty text to 40.
TEST_F(InfoContainerTest, ALabelWithoutANumberCountsFromTheBalanceItself) {
  Accounts().GiveCoins(40);
  header->coinsText->SetText("");
  header->UpdateCoins(0);
  std::vector<Change> changes = WatchLabel(world.engine.TimeMicros(), 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "40");
  EXPECT_EQ(Effects(), std::vector<std::string>{"add_coins"});
}

TEST_F(InfoContainerTest, ShowsTheMarkWhileAWriteWaitsToBeTriedAgain) {
  GameObject* mark = header->gameObject().FindChild("unsavedMark");
  ASSERT_NE(mark, nullptr);
  // The argument true includes inactive objects, which is needed because the mark is hidden at
  // this point.
  const TextLabel* text = mark->GetComponentInChildren<TextLabel>(true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), InfoContainer::kRetrying);
  EXPECT_GE(text->FontSize(), 32) << "small, but never below the smallest caption";
  world.engine.Step();
  EXPECT_FALSE(mark->IsActiveInHierarchy()) << "nothing is waiting";

  // Two failures cover the first write and its first retry, so the second retry is the one that
  // succeeds. The waits of 1.1 s and then 2.1 s leave room for a retry after one second and the
  // next after two more.
  world.Memory()->FailNextWrites(2);
  Accounts().GiveCoins(30);
  world.Settle();
  // Settle lets the write come to its result; the header picks that up in a frame of its own,
  // hence the extra step.
  world.engine.Step();
  EXPECT_TRUE(mark->IsActiveInHierarchy()) << "the coins are not in the store";
  world.engine.RunFor(1.1);  // the first try again fails too
  EXPECT_TRUE(mark->IsActiveInHierarchy());
  world.engine.RunFor(2.1);
  world.engine.Step();
  // Looks into the store itself, so the mark cannot pass by vanishing while the coins are still
  // unsaved.
  EXPECT_EQ(world.Memory()->Peek("AccountInfo", Accounts().GetAccountID())->at("Coins"), Value(30));
  EXPECT_FALSE(mark->IsActiveInHierarchy()) << "gone once the coins are stored";

  // A write-back refused for good is not tried again: the mark says so.
  PendingWritesUtility::Instance->RefuseWriteBack("a record with an unreadable field");
  world.engine.Step();
  EXPECT_TRUE(mark->IsActiveInHierarchy());
  EXPECT_EQ(text->Text(), InfoContainer::kCannotSave);
}

// Writes the store took but could not yet send to its server are a state of
// their own, worded apart from writes the store did not take.
TEST_F(InfoContainerTest, SaysSavedHereNotSyncedWhileWritesWaitForTheServer) {
  GameObject* mark = header->gameObject().FindChild("unsavedMark");
  ASSERT_NE(mark, nullptr);
  const TextLabel* text = mark->GetComponentInChildren<TextLabel>(true);
  // With the store offline, writes are accepted locally but have not reached the server, so the
  // mark appears although no write has failed.
  world.Memory()->ActOffline(true, 2);
  world.Settle();
  world.engine.Step();
  ASSERT_TRUE(mark->IsActiveInHierarchy());
  EXPECT_EQ(text->Text(), InfoContainer::kUnsynced);

  // Both states now hold at once, and the failed write takes precedence in the text. After its
  // retry succeeds, within 1.1 s, the text falls back to the unsynced one, because the store is
  // still offline.
  world.Memory()->FailNextWrites(1);
  Accounts().GiveCoins(30);
  world.Settle();
  world.engine.Step();
  EXPECT_EQ(text->Text(), InfoContainer::kRetrying) << "a write the store did not take says so first";
  world.engine.RunFor(1.1);
  world.engine.Step();
  EXPECT_EQ(text->Text(), InfoContainer::kUnsynced);

  world.Memory()->ActOffline(false);
  world.Settle();
  world.engine.Step();
  EXPECT_FALSE(mark->IsActiveInHierarchy()) << "everything reached the server";
}

}  // namespace
}  // namespace zr
