/*
 * Checks the sequences that share a finished round as text or with a screenshot, using fake
 * devices that record what reaches them. A board starts a sequence inside its Update and a second
 * component samples the share sheet in LateUpdate, so one Step tells a share made during the frame
 * from one made at its end. The sequences are given nothing but the text, so a GenericUtility
 * holding the fake devices has to exist before one starts. The later cases take the picture away,
 * by a failing write or a missing cache folder, and expect the text to go out alone.
 */
#include "shell/round_sharing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_screen_capture.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/scripted_advert_mediation.h"
#include "platform/testing/seeded_random.h"
#include "common/generic_utility.h"

namespace zr {
namespace {

// Has a line break and characters outside the basic plane, so the equality checks on the request
// also show that both arrive unchanged.
const std::string kResult = "Zirurize! 700: Medium 3/6\n\U0001F7E9 \U0001F7E9 \U0001F7E9 \U0001F7E9 \U0001F7E9";

// Stands for a board: owns the share sequences it starts, and can act during
// a frame's Update.
class Board : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Runs after the board in every frame and notes what the share sheet held by
// the end of the frame's tweens and layouts.
class LateWatcher : public Component {
 public:
  explicit LateWatcher(const RecordingShareSheet& sheet) : _sheet(sheet) {}
  // Overwritten in each LateUpdate, so after a Step it holds the count seen during that frame.
  std::size_t sharedByLateUpdate = 0;
  void LateUpdate() override { sharedByLateUpdate = _sheet.Requests().size(); }

 private:
  const RecordingShareSheet& _sheet;
};

class RoundSharingTest : public ::testing::Test {
 protected:
  RoundSharingTest() {
    // A run that was killed may have left the folder behind, and its files must not pass for this
    // run's.
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(cache);
    GameObject& services = engine.CreateObject("Services");
    services.AddComponent<GenericUtility>(
        GenericDevices{random, preferences, clock, clipboard, shareSheet, screen, adverts}, "", cache);
    board = &engine.CreateObject("Board").AddComponent<Board>();
    watcher = &engine.CreateObject("Watcher").AddComponent<LateWatcher>(shareSheet);
    engine.RunFrames(1);
  }
  ~RoundSharingTest() override { std::filesystem::remove_all(cache); }

  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The test's name keeps tests of this fixture out of each other's folder. current_test_info() is
  // null outside a running test, so the path is built with the fixture and not as a static.
  const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                      ("zirurize-share-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SeededRandom random;
  MemoryPreferences preferences;
  FakeClock clock;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screen;
  ScriptedAdvertMediation adverts;
  VirtualFrameClock frames;
  // Declared after the devices: members are destroyed in reverse order, so the engine goes while
  // the devices its components were given still exist.
  Engine engine{frames};
  Board* board = nullptr;
  LateWatcher* watcher = nullptr;
};

TEST_F(RoundSharingTest, TextShareWaitsForTheEndOfTheFrameItWasAskedIn) {
  board->onUpdate = [this] {
    board->onUpdate = nullptr;
    board->StartSequence(ShareTextSequence(kResult));
  };
  engine.Step();
  EXPECT_EQ(watcher->sharedByLateUpdate, 0u) << "shared before the frame ended";
  ASSERT_EQ(shareSheet.Requests().size(), 1u) << "not shared by the end of the frame";
  const ShareRequest& request = shareSheet.Requests()[0];
  EXPECT_EQ(request.text, kResult);
  EXPECT_EQ(request.subject, "");
  EXPECT_FALSE(request.file.has_value());
  EXPECT_TRUE(screen.Captures().empty());
}

TEST_F(RoundSharingTest, ScreenshotShareCapturesTheCentreAfterTheFrameAndAttachesTheFile) {
  screen.SetScreenSize(1440, 2560);
  // The stream is a temporary, so the old text is flushed and the file closed before the sequence
  // runs.
  const std::filesystem::path file = cache / "shared_img.png";
  std::ofstream(file) << "an earlier screenshot";

  board->onUpdate = [this] {
    board->onUpdate = nullptr;
    board->StartSequence(TakeSSAndShare(kResult));
  };
  engine.Step();
  EXPECT_EQ(watcher->sharedByLateUpdate, 0u);
  ASSERT_EQ(screen.Captures().size(), 1u);
  const PixelRect rect = screen.Captures()[0].rect;
  // The margins are 180 + 1080 + 180 = 1440 across and 418 + 1725 + 417 = 2560 down; the spare 835
  // rows are odd, and y gets the larger half.
  EXPECT_EQ(rect.x, 180);
  EXPECT_EQ(rect.y, 418);
  EXPECT_EQ(rect.width, 1080);
  EXPECT_EQ(rect.height, 1725);
  EXPECT_EQ(screen.Captures()[0].file, file);
  EXPECT_NE(ReadAll(file), "an earlier screenshot") << "the earlier file was not replaced";

  ASSERT_EQ(shareSheet.Requests().size(), 1u);
  const ShareRequest& request = shareSheet.Requests()[0];
  EXPECT_EQ(request.text, kResult);
  EXPECT_EQ(request.subject, "ZIRURIZE!");
  ASSERT_TRUE(request.file.has_value());
  EXPECT_EQ(*request.file, file);
}

TEST_F(RoundSharingTest, AScreenshotThatCannotBeWrittenStillSharesTheText) {
  screen.SetFailWrites(true);
  // Has to exist before the sequence runs, or the line logged for the failed write would be
  // missed.
  LogCapture log;
  board->StartSequence(TakeSSAndShare(kResult));
  engine.Step();
  ASSERT_EQ(shareSheet.Requests().size(), 1u);
  EXPECT_EQ(shareSheet.Requests()[0].text, kResult);
  EXPECT_FALSE(shareSheet.Requests()[0].file.has_value()) << "a file that was never written is attached";
  EXPECT_FALSE(log.Lines().empty());
}

// Without a cache folder there is nowhere to write a screenshot.
TEST(RoundSharingWithoutCacheTest, SharesTheTextAlone) {
  SeededRandom random;
  MemoryPreferences preferences;
  FakeClock clock;
  RecordingClipboard clipboard;
  RecordingShareSheet shareSheet;
  FakeScreenCapture screen;
  ScriptedAdvertMediation adverts;
  VirtualFrameClock frames;
  Engine engine{frames};
  GenericUtility& generic = engine.CreateObject("Services").AddComponent<GenericUtility>(
      GenericDevices{random, preferences, clock, clipboard, shareSheet, screen, adverts}, "", "");
  // No frame has run yet, so this one Step is the utility's first frame as well as the one that
  // shares.
  generic.StartSequence(TakeSSAndShare(kResult));
  engine.Step();
  ASSERT_EQ(shareSheet.Requests().size(), 1u);
  EXPECT_FALSE(shareSheet.Requests()[0].file.has_value());
  EXPECT_TRUE(screen.Captures().empty());
}

}  // namespace
}  // namespace zr
