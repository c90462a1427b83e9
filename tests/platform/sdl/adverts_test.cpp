// The house advert stand-in reports what a mediation service would, on the
// frame loop, and puts its advert above every screen.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/sdl/house_adverts.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the house adverts through load, show and close on a virtual clock and checks the exact
// list of callbacks they raise. A listener turns each callback into a line of text, so one
// comparison covers order, unit and count. Results arrive on later frames and not inside the call
// that causes them, so the tests run frames before they look. A unit must be loaded after
// initialising and be ready before it can be shown, and showing it uses it up.
class RecordingListener : public AdvertListener {
 public:
  void OnInitialised() override { events.push_back("initialised"); }
  void OnRewardedLoaded(const std::string& unit) override { events.push_back("rewarded loaded " + unit); }
  void OnRewardedLoadFailed(const std::string& unit) override { events.push_back("rewarded load failed " + unit); }
  void OnRewardedDisplayed(const std::string& unit) override { events.push_back("rewarded displayed " + unit); }
  void OnRewardedHidden(const std::string& unit) override { events.push_back("rewarded hidden " + unit); }
  // The line keeps the unit and the amount and leaves the middle argument out, so a reward of 1
  // for unit R reads "reward R 1".
  void OnRewardReceived(const std::string& unit, const std::string&, int amount) override {
    events.push_back("reward " + unit + " " + std::to_string(amount));
  }
  void OnInterstitialLoaded(const std::string& unit) override { events.push_back("interstitial loaded " + unit); }
  void OnInterstitialDisplayed(const std::string& unit) override { events.push_back("interstitial displayed " + unit); }
  void OnInterstitialHidden(const std::string& unit) override { events.push_back("interstitial hidden " + unit); }

  // Lines in order of arrival. Tests clear it between phases, so that a later comparison holds
  // only what the last phase caused.
  std::vector<std::string> events;
};

class HouseAdvertsTest : public ::testing::Test {
 protected:
  // The listener is in place before the first frame, so no callback can come too early to be
  // recorded.
  void SetUp() override {
    adverts.AddListener(&listener);
    engine.Step();
  }
  // The listener is declared last and so destroyed first; removing it here leaves the adverts no
  // pointer to a dead object.
  void TearDown() override { adverts.RemoveListener(&listener); }

  // Waits 0.6 seconds, just past the 0.5 second loading time, and then clears the record, so that
  // a test's list starts with what showing the advert causes.
  void InitialiseAndLoad(bool rewarded) {
    adverts.Initialise();
    rewarded ? adverts.LoadRewarded("R") : adverts.LoadInterstitial("I");
    engine.RunFor(0.6);
    listener.events.clear();
  }
  // Looks the button up afresh on each call, since it belongs to the advert on screen. The result
  // is null while no advert is showing.
  GameObject* CloseButton() const {
    GameObject* advert = adverts.ShowingAdvert();
    return advert != nullptr ? advert->FindChild("advertPanel/closeButton") : nullptr;
  }

  // The order of these members matters: the engine is built on the clock and the adverts on the
  // engine, and they are destroyed the other way round.
  VirtualFrameClock clock;
  Engine engine{clock};
  HouseAdverts adverts{engine, 0.5};
  RecordingListener listener;
};

// Loading before Initialise fails, but the failure too is reported on a later frame. After
// initialising, 0.4 seconds is short of the 0.5 second loading time and a further 0.2 passes it.
TEST_F(HouseAdvertsTest, LoadingNeedsInitialisingAndTakesAMoment) {
  adverts.LoadRewarded("R");
  EXPECT_THAT(listener.events, IsEmpty()) << "nothing inside the call";
  engine.RunFrames(2);
  EXPECT_THAT(listener.events, ElementsAre("rewarded load failed R"));
  listener.events.clear();

  adverts.Initialise();
  adverts.LoadRewarded("R");
  engine.RunFor(0.4);
  EXPECT_FALSE(adverts.IsRewardedReady("R"));
  engine.RunFor(0.2);
  EXPECT_TRUE(adverts.IsRewardedReady("R"));
  EXPECT_FALSE(adverts.IsInterstitialReady("R")) << "a unit is ready only as what it was loaded as";
  EXPECT_THAT(listener.events, ElementsAre("initialised", "rewarded loaded R"));
}

TEST_F(HouseAdvertsTest, ARewardedAdvertRewardsWhenItsCountdownEndsAndHidesWhenClosed) {
  InitialiseAndLoad(true);
  adverts.ShowRewarded("R");
  ASSERT_NE(adverts.ShowingAdvert(), nullptr);
  EXPECT_FALSE(adverts.IsRewardedReady("R")) << "an advert is shown once";
  EXPECT_EQ(Canvas::SortingOrderOf(*adverts.ShowingAdvert()), HouseAdverts::SortingOrder);
  engine.RunFrames(2);
  EXPECT_THAT(listener.events, ElementsAre("rewarded displayed R"));
  // The two waits bracket the countdown: nothing is earned after 4.5 seconds, and the reward has
  // come by 5.2. The advert stays up after the reward until its close button is tapped.
  engine.RunFor(4.5);
  EXPECT_THAT(listener.events, ElementsAre("rewarded displayed R")) << "no reward before the countdown ends";
  engine.RunFor(0.7);
  EXPECT_THAT(listener.events, ElementsAre("rewarded displayed R", "reward R 1"));
  ASSERT_NE(CloseButton(), nullptr);
  EXPECT_TRUE(engine.Events().Tap(*CloseButton()));
  engine.RunFrames(2);
  EXPECT_EQ(adverts.ShowingAdvert(), nullptr);
  EXPECT_THAT(listener.events, ElementsAre("rewarded displayed R", "reward R 1", "rewarded hidden R"));
}

TEST_F(HouseAdvertsTest, ClosingEarlyEarnsNothingAndInterstitialsNeverReward) {
  InitialiseAndLoad(true);
  adverts.ShowRewarded("R");
  engine.RunFor(1);
  engine.Events().Tap(*CloseButton());
  // Six more seconds go well past the point where the countdown would have ended, so a reward that
  // was merely late would still be caught.
  engine.RunFor(6);
  EXPECT_THAT(listener.events, ElementsAre("rewarded displayed R", "rewarded hidden R"));

  listener.events.clear();
  // No second Initialise is needed. The record was cleared before this load, so here the list does
  // begin with the loaded line.
  adverts.LoadInterstitial("I");
  engine.RunFor(0.6);
  adverts.ShowInterstitial("I");
  engine.RunFor(6);
  engine.Events().Tap(*CloseButton());
  engine.RunFrames(2);
  EXPECT_THAT(listener.events, ElementsAre("interstitial loaded I", "interstitial displayed I", "interstitial hidden I"));
}

// The game button fills the 1080 x 1920 canvas at sorting order 100, so a tap on it can only miss
// because the advert lies above. The scene load that follows must leave the advert standing.
TEST_F(HouseAdvertsTest, TheAdvertCoversTheGameAndOutlastsASceneLoad) {
  engine.Scenes().Register("Menu", [](Engine&) {});
  GameObject& screen = engine.CreateObject("screen");
  screen.AddComponent<Canvas>().SetSortingOrder(100);
  GameObject& button = engine.CreateObject("gameButton", &screen);
  button.rectTransform().SetPosition({0, 0});
  button.rectTransform().SetSize({1080, 1920});
  button.AddComponent<Image>();
  int clicks = 0;
  button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  InitialiseAndLoad(false);
  adverts.ShowInterstitial("I");
  EXPECT_FALSE(engine.Events().Tap(button)) << "the advert takes the press";
  EXPECT_EQ(clicks, 0);
  engine.Scenes().LoadSceneAsync("Menu");
  engine.RunFrames(3);
  EXPECT_NE(adverts.ShowingAdvert(), nullptr);
}

// A show request for a unit that was never loaded is dropped: it reports no failure and does not
// wait for a later load.
TEST_F(HouseAdvertsTest, ShowingWhatIsNotReadyDoesNothing) {
  adverts.Initialise();
  adverts.ShowRewarded("R");
  adverts.ShowInterstitial("I");
  engine.RunFrames(3);
  EXPECT_EQ(adverts.ShowingAdvert(), nullptr);
  EXPECT_THAT(listener.events, ElementsAre("initialised"));
}

}  // namespace
}  // namespace zr::testing
