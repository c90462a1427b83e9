/*
 * Exercises account codes, clipboard copies, emoji rows, ad timing and NaN handling against fake
 * devices. A test that needs a live component picks its own random source and passes it to the
 * fixture's Add, which wires a new component to the fixture's fakes. The test then drives the
 * component and reads the outcome back from those fakes: recorded draws, clipboard texts or stored
 * preferences. The row and float helpers are static, so their tests create no component.
 */
#include "common/generic_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "accounts/account_id.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/scripted_random.h"
#include "platform/testing/seeded_random.h"

namespace zr {
namespace {

// The engine is declared last, so it is built after the frame clock it takes and torn down before
// the devices its components were handed. Keep new devices above it.
class GenericUtilityTest : public ::testing::Test {
 protected:
  GenericUtility& Add(Random& random) {
    GameObject& object = engine.CreateObject("GenericUtility");
    return object.AddComponent<GenericUtility>(
        GenericDevices{random, preferences, clock, clipboard, shareSheet, screen, adverts}, "", "");
  }

  VirtualFrameClock frames;
  MemoryPreferences preferences;
  FakeClock clock;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screen;
  ScriptedAdvertMediation adverts;
  Engine engine{frames};
};

TEST_F(GenericUtilityTest, HoldsTheThirtySixIdSymbolsInOrderOnceCreated) {
  SeededRandom random;
  GenericUtility& generic = Add(random);
  EXPECT_EQ(GenericUtility::Instance, &generic);
  std::string joined;
  // The entries are measured as well as joined, because a list with an entry such as "01" would
  // still join to the right text.
  for (const std::string& symbol : generic.charStringList) {
    EXPECT_EQ(symbol.size(), 1u) << "\"" << symbol << "\"";
    joined += symbol;
  }
  EXPECT_EQ(joined, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

  // Instance is read again once a frame has run after Destroy; its value in between is left open.
  Destroy(generic.gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(GenericUtility::Instance, nullptr);
}

TEST_F(GenericUtilityTest, EachCodeCharacterIsOneDrawOverTheWholeList) {
  ScriptedRandom random;
  // Digits sit at 0 to 9 and letters start at 10, so 0, 35, 10, 9 and 27 give 0, Z, A, 9 and R.
  // Both ends of the list are covered.
  for (int index : {0, 35, 10, 9, 27}) random.Queue(index);
  GenericUtility& generic = Add(random);

  EXPECT_EQ(generic.GetRandom5Code(), "0ZA9R");
  EXPECT_THAT(random.Requests(), ::testing::Each(ScriptedRandom::Request{0, 36}));
  // The matcher above also holds for an empty list, so the number of draws needs its own check.
  EXPECT_EQ(random.Requests().size(), 5u);
}

TEST_F(GenericUtilityTest, DrawnCodesAreAccountIdsAndReachEverySymbol) {
  SeededRandom random(2024);
  GenericUtility& generic = Add(random);
  std::set<char> used;
  // 5000 draws over 36 symbols come to about 139 apiece, so a symbol that stays out points to a
  // wrong range rather than to chance.
  for (int i = 0; i < 1000; ++i) {
    const std::string code = generic.GetRandom5Code();
    ASSERT_TRUE(IsAccountID(code)) << "\"" << code << "\"";
    used.insert(code.begin(), code.end());
  }
  EXPECT_EQ(used.size(), 36u);
}

TEST_F(GenericUtilityTest, CopyToClipboardSetsTheDeviceClipboard) {
  SeededRandom random;
  GenericUtility& generic = Add(random);
  generic.CopyToClipboard("Zirurize! 1: Easy X/6\n\u2B1C");
  generic.CopyToClipboard("second");
  EXPECT_EQ(clipboard.GetText(), "second");
  EXPECT_EQ(clipboard.Texts().front(), "Zirurize! 1: Easy X/6\n\u2B1C");
}

TEST_F(GenericUtilityTest, RowStringUsesOneSquarePerScoredTile) {
  using C = Correctness;
  // The None tile adds no square but keeps its separator, hence the two spaces before the last
  // green square. No space follows the final tile.
  EXPECT_EQ(GenericUtility::GetRowEmojiString({C::Correct, C::Exists, C::Incorrect, C::None, C::Correct}),
            "\U0001F7E9 \U0001F7E8 \u2B1C  \U0001F7E9");
}

TEST_F(GenericUtilityTest, AdWatchTimeIsTheLocalJsonTimeAndMinutesCountRealTime) {
  SeededRandom random;
  GenericUtility& generic = Add(random);
  clock.SetTimeZone("America/New_York");
  clock.SetUtcNow(date::sys_days{date::year{2024} / 7 / 1} + std::chrono::hours(18) + std::chrono::milliseconds(250));
  EXPECT_TRUE(generic.HasItBeenXMinutes(8)) << "nothing stored yet";

  generic.SetAdWatchTime();
  // 18:00 UTC is 14:00 in New York, four hours behind in July. The 250 ms lose their trailing
  // zero, and the quotes belong to the stored JSON string.
  EXPECT_EQ(preferences.GetString("LAST_AD_WATCHED", ""), "\"2024-07-01T14:00:00.25-04:00\"");
  struct Case {
    std::chrono::seconds later;
    int minutes;
    bool passed;
  };
  // The limit is inclusive: eight minutes are 480 s, so 479 s fails and 480 s passes. 530 s is 8
  // min 50 s and must not round up to nine.
  const Case cases[] = {{std::chrono::seconds(0), 0, true},   {std::chrono::seconds(479), 8, false},
                        {std::chrono::seconds(480), 8, true}, {std::chrono::seconds(530), 9, false},
                        {std::chrono::seconds(540), 9, true}};
  // Taken once, so the offsets count from the watch and do not add up from case to case.
  const auto watched = clock.UtcNow();
  for (const Case& c : cases) {
    clock.SetUtcNow(watched + c.later);
    EXPECT_EQ(generic.HasItBeenXMinutes(c.minutes), c.passed) << c.later.count() << " s for " << c.minutes << " min";
  }
  // A zone change between the two moments does not stretch the spacing.
  clock.SetUtcNow(watched + std::chrono::minutes(7));
  // Tokyo's wall clock runs 13 hours ahead of New York's in July. Comparing local times would give
  // 13 h 7 min and pass; the real seven minutes do not.
  clock.SetTimeZone("Asia/Tokyo");
  EXPECT_FALSE(generic.HasItBeenXMinutes(8));
}

TEST_F(GenericUtilityTest, AnUnreadableAdWatchTimeCountsAsLongAgo) {
  SeededRandom random;
  GenericUtility& generic = Add(random);
  // Well-formed JSON whose string is no time, so it is the time parsing that has to cope.
  preferences.SetString("LAST_AD_WATCHED", "\"not a time\"");
  LogCapture log;
  EXPECT_TRUE(generic.HasItBeenXMinutes(8));
  EXPECT_TRUE(log.Contains("LAST_AD_WATCHED"));
}

TEST(ConvertFloatNaNToZeroTest, OnlyNotANumberBecomesZero) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f, -2.0f}, {1.0f, 1.0f}, {inf, inf}};
  for (const Case& c : cases) {
    EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(c.in), c.out) << "for " << c.in;
  }
  EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // volatile keeps the compiler from folding the division, so the NaN comes from run-time
  // arithmetic and may differ in its bits from quiet_NaN().
  volatile float noPlays = 0;  // a share of zero counts, as the statistics compute it
  EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(noPlays / noPlays), 0.0f);
}

}  // namespace
}  // namespace zr
