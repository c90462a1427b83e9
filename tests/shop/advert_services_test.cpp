/*
 * Tests the coin, multiplier and interstitial advert services against a scripted mediation that
 * logs calls as text and fires load, reward and close events when told to. The services meet in
 * the preferences: the coin service keeps its daily allowance and renewal time there, while the
 * interstitial and multiplier services share the time of the last advert. Two clocks are at work,
 * the wall clock for allowance and spacing and the engine's time for load retries, and a test
 * moves the one it needs. Showing an advert uses it up, so a test reports a finished load before
 * each show it expects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/local_date_time_json.h"
#include "platform/log.h"
#include "common/game_settings.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using namespace std::chrono_literals;
using testing::CallCounter;
using testing::ServiceWorld;
using testing::StoreKind;

// Comes before the three references below, which point into it; within one file, globals are
// initialised in the order they are written.
const GameSettings kSettings = DefaultGameSettings();
const std::string& kCoinUnit = kSettings.coinAdUnitId;
const std::string& kMultiplierUnit = kSettings.multiplierAdUnitId;
const std::string& kInterstitialUnit = kSettings.interstitialAdUnitId;

// The services of one device, started as the game starts them: the engine
// has run its first frame, so GenericUtility has initialised every advert
// service. Adverts need no store, so the memory store serves.
class AdvertServicesTest : public ::testing::Test {
 protected:
  AdvertServicesTest() {
    world.frames.SetFramesPerSecond(100);
    world.clock.SetTimeZone("Europe/Berlin");
    // Berlin is at UTC+1 on this date, hence the +01:00 in the stored times expected below.
    world.clock.SetLocalNow(date::local_days{date::year{2024} / 3 / 5} + 14h + 30min);
  }

  // Moves the wall clock and runs no frames, so load retries, which wait on engine time, do not
  // advance with it.
  void AdvanceClock(std::chrono::microseconds by) { world.clock.Advance(by); }
  // Reads the preference itself instead of asking a service, because asking for the remaining coin
  // adverts can renew them and change what is being checked.
  std::string Stored(TextPrefKey key) const { return ReadPref(device.preferences, key); }
  int Stored(IntPrefKey key) const { return ReadPref(device.preferences, key); }
  // Reports success for the load a service has already asked for, at start-up or after its last
  // advert closed.
  void MakeReady(AdKind kind, const std::string& unit) { adverts.FinishLoad(kind, unit, true); }

  // Has to come first, since the references below are bound to objects inside it.
  ServiceWorld world{StoreKind::Memory};
  testing::ServiceDevice& device = world.Device();
  ScriptedAdvertMediation& adverts = device.adverts;
  CoinAdUtility& coinAds = *device.coinAds;
  MultiplierAdUtility& multiplier = *device.multiplierAds;
  InterstitialAdUtility& interstitial = *device.interstitial;
};

TEST_F(AdvertServicesTest, StartUpSetsTheKeyInitialisesThenLoadsEachUnitInOrder) {
  // The loads follow Initialise directly, without waiting for the event that initialisation has
  // finished. That is why firing the event later must add no calls, or the units would be loaded
  // twice.
  const std::vector<std::string> expected{
      "SetSdkKey " + kSettings.advertSdkKey, "Initialise",           "LoadInterstitial " + kInterstitialUnit,
      "LoadRewarded " + kMultiplierUnit,     "LoadRewarded " + kCoinUnit,
  };
  EXPECT_EQ(adverts.Calls(), expected);
  EXPECT_EQ(coinAds.AdUnitId(), kCoinUnit);
  EXPECT_EQ(multiplier.AdUnitId(), kMultiplierUnit);
  EXPECT_EQ(interstitial.adUnitId, kInterstitialUnit);
  // Initialisation finishing later changes nothing.
  adverts.ClearCalls();
  adverts.FireInitialised();
  EXPECT_TRUE(adverts.Calls().empty());
}

// --- coin adverts and the daily allowance ------------------------------------

TEST_F(AdvertServicesTest, FirstCheckRenewsToThreeAndStoresTodaysLocalMidnight) {
  EXPECT_TRUE(coinAds.HasBeenADay());
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 3);
  EXPECT_EQ(Stored(PrefKeys::RemainingCoinAds), 3);
  EXPECT_EQ(Stored(PrefKeys::LastCoinReset), "\"2024-03-05T00:00:00+01:00\"");
  // The midnight that began the day is stored, not the 14:30 of the check, so a second question on
  // the same day is answered with no.
  EXPECT_FALSE(coinAds.HasBeenADay());
}

TEST_F(AdvertServicesTest, ShowingACoinAdvertSpendsOneEvenWhenClosedBeforeTheReward) {
  MakeReady(AdKind::Rewarded, kCoinUnit);
  CallCounter rewarded;
  coinAds.SetupAdAndPlay(rewarded.Action());
  EXPECT_EQ(adverts.CountOf("ShowRewarded " + kCoinUnit), 1);
  // Taken off when the advert is shown, from 3 to 2, before an event has arrived; closing it early
  // gives nothing back.
  EXPECT_EQ(Stored(PrefKeys::RemainingCoinAds), 2);

  adverts.ClearCalls();
  adverts.Fire(AdKind::Rewarded, AdEvent::Hidden, kCoinUnit);
  EXPECT_EQ(rewarded.calls, 0) << "closing without the reward pays nothing";
  EXPECT_EQ(adverts.Calls(), std::vector<std::string>{"LoadRewarded " + kCoinUnit}) << "the next advert loads at once";
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 2);
}

TEST_F(AdvertServicesTest, TheRewardRunsTheLatestActionOfItsOwnUnitOnly) {
  CallCounter first;
  CallCounter second;
  CallCounter bonus;
  MakeReady(AdKind::Rewarded, kCoinUnit);
  coinAds.SetupAdAndPlay(first.Action());
  // The action is replaced even though no second advert appears, so the reward of the advert
  // already on show goes to this one.
  coinAds.SetupAdAndPlay(second.Action());  // nothing ready: only remembered
  multiplier.SetupAdAndPlay(bonus.Action());

  adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, kCoinUnit);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(bonus.calls, 0) << "the multiplier ignores the coin unit's reward";
  EXPECT_EQ(Stored(PrefKeys::RemainingCoinAds), 2) << "only the shown advert is spent";

  // Both services hold an action at this point, so a missing check of the unit would raise the sum
  // to 2 or more.
  adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, "0123456789abcdef");
  EXPECT_EQ(second.calls + bonus.calls, 1) << "another unit's reward reaches neither";
}

TEST_F(AdvertServicesTest, NothingReadyShowsNothingAndSpendsNothing) {
  CallCounter rewarded;
  // Drops the start-up calls from the log, so that an empty log below means neither a show nor
  // another load.
  adverts.ClearCalls();
  coinAds.SetupAdAndPlay(rewarded.Action());
  multiplier.SetupAdAndPlay(rewarded.Action());
  EXPECT_TRUE(adverts.Calls().empty());
  EXPECT_EQ(Stored(PrefKeys::RemainingCoinAds), 3);
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), "") << "a multiplier advert not shown restarts nothing";
}

TEST_F(AdvertServicesTest, AllowanceRunsOutAndRenewsAtTheFirstCheckAfterLocalMidnight) {
  for (int i = 0; i < 3; ++i) {
    MakeReady(AdKind::Rewarded, kCoinUnit);
    coinAds.SetupAdAndPlay({});
  }
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 0);
  MakeReady(AdKind::Rewarded, kCoinUnit);
  coinAds.SetupAdAndPlay({});  // past the menu's guard: shown, but the count stays at 0
  // The fourth advert must not take the count to -1, which would carry over into later checks of
  // the allowance.
  EXPECT_EQ(Stored(PrefKeys::RemainingCoinAds), 0);

  // The last second of the same local day: nearly ten hours have passed since the check, but the
  // date is what counts.
  world.clock.SetLocalNow(date::local_days{date::year{2024} / 3 / 5} + 23h + 59min + 59s);
  EXPECT_FALSE(coinAds.HasBeenADay());
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 0);

  // Midnight itself already belongs to the new day.
  world.clock.SetLocalNow(date::local_days{date::year{2024} / 3 / 6});
  EXPECT_TRUE(coinAds.HasBeenADay());
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 3);
  EXPECT_EQ(Stored(PrefKeys::LastCoinReset), "\"2024-03-06T00:00:00+01:00\"");
}

TEST_F(AdvertServicesTest, RenewalFollowsLocalMidnightAcrossADaylightSavingNight) {
  // Berlin moves its clocks forward on 2024-03-31: that day has 23 hours.
  world.clock.SetLocalNow(date::local_days{date::year{2024} / 3 / 31} + 1h);
  // The first check of this day, which stores its midnight as the renewal time.
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 3);
  MakeReady(AdKind::Rewarded, kCoinUnit);
  coinAds.SetupAdAndPlay({});

  world.clock.SetLocalNow(date::local_days{date::year{2024} / 3 / 31} + 23h + 30min);
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 2);
  // This midnight comes 23 hours after the stored one, as the night skipped an hour. A rule of 24
  // elapsed hours would still give 2 here; comparing local days gives 3.
  world.clock.SetLocalNow(date::local_days{date::year{2024} / 4 / 1});
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 3);
}

TEST_F(AdvertServicesTest, AnUnreadableRenewalTimeCountsAsDue) {
  WritePref(device.preferences, PrefKeys::LastCoinReset, "yesterday");
  // Set to 0 so that the 3 below can come from a renewal alone and not from what was left over.
  WritePref(device.preferences, PrefKeys::RemainingCoinAds, 0);
  LogCapture log;
  EXPECT_EQ(coinAds.GetHowManyRemainingCoinAdsLeft(), 3);
  EXPECT_TRUE(log.Contains("LAST_COIN_RESET"));
}

// --- interstitials ----------------------------------------------------------

TEST_F(AdvertServicesTest, InterstitialPacingFirstCallRecordsThenEightMinutesOrForced) {
  // One load serves the first four calls, because a call that shows nothing leaves the advert
  // ready.
  MakeReady(AdKind::Interstitial, kInterstitialUnit);
  const std::string show = "ShowInterstitial " + kInterstitialUnit;

  // With no time stored there is nothing to measure from, so this call stores the present one and
  // the spacing runs from 14:30.
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf(show), 0) << "a fresh install shows nothing";
  const std::string first = Stored(PrefKeys::LastAdWatched);
  EXPECT_EQ(first, "\"2024-03-05T14:30:00+01:00\"");

  AdvanceClock(7min);
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf(show), 0) << "7 minutes are too soon";
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), first) << "a call that shows nothing records nothing";

  AdvanceClock(59s);
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf(show), 0) << "7 min 59 s are too soon";

  // Reaches 14:38:00, exactly 8 minutes after the stored time, so the limit itself is enough. The
  // show then moves the stored time on.
  AdvanceClock(1s);
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf(show), 1) << "8 minutes are enough";
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), "\"2024-03-05T14:38:00+01:00\"");

  AdvanceClock(1min);
  // The show above used up the advert, and without a new one even the forced call would show
  // nothing.
  MakeReady(AdKind::Interstitial, kInterstitialUnit);
  interstitial.TryShow(true);
  EXPECT_EQ(adverts.CountOf(show), 2) << "a forced call ignores the spacing";
}

TEST_F(AdvertServicesTest, ForcedInterstitialStillNeedsAReadyAdvert) {
  // Stores a time to compare with. Ten minutes later the spacing is met too, so the absent advert
  // is the one thing that holds the forced call back.
  interstitial.TryShow(false);
  AdvanceClock(10min);
  const std::string before = Stored(PrefKeys::LastAdWatched);
  interstitial.TryShow(true);
  EXPECT_EQ(adverts.CountOf("ShowInterstitial " + kInterstitialUnit), 0);
  // An advert that did not appear must not restart the spacing, or the next ready one would be put
  // off for another 8 minutes.
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), before);
}

TEST_F(AdvertServicesTest, AdFreeAccountNeverSeesAnInterstitialButRewardedStillWork) {
  const std::string id = world.SignUp(device, "Ada");
  ASSERT_FALSE(id.empty());
  AccountInfo info = device.accounts->CurrentAccountInfo();
  info.AdFree = true;
  // Written to the store directly and then loaded by logging in again, because the account service
  // goes on using the account it loaded before.
  ASSERT_EQ(world.Write("AccountInfo", id, ToMap(info)), StoreStatus::Ok);
  CallCounter loggedIn;
  CallCounter failed;
  device.accounts->LoginLocalAccount(loggedIn.Action(), failed.Action(), failed.Action());
  // Waits for either outcome, so a failed login ends the wait at once and the next line reports
  // it.
  ASSERT_TRUE(world.RunUntil([&] { return loggedIn.calls + failed.calls > 0; }));
  ASSERT_EQ(loggedIn.calls, 1);
  ASSERT_TRUE(device.accounts->IsAdFree());

  MakeReady(AdKind::Interstitial, kInterstitialUnit);
  // The order covers both paths of a normal account: the first call would store a time, the forced
  // one would show, and the last, 20 minutes after the first, would be due.
  for (bool force : {false, true, false}) {
    interstitial.TryShow(force);
    AdvanceClock(10min);
  }
  EXPECT_EQ(adverts.CountOf("ShowInterstitial " + kInterstitialUnit), 0);
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), "") << "nothing is recorded for an ad-free account";

  CallCounter bonus;
  MakeReady(AdKind::Rewarded, kMultiplierUnit);
  multiplier.SetupAdAndPlay(bonus.Action());
  adverts.Fire(AdKind::Rewarded, AdEvent::RewardReceived, kMultiplierUnit);
  EXPECT_EQ(bonus.calls, 1);
}

TEST_F(AdvertServicesTest, MultiplierAdvertRestartsTheInterstitialSpacing) {
  MakeReady(AdKind::Interstitial, kInterstitialUnit);
  interstitial.TryShow(false);  // first call: records only
  AdvanceClock(20min);

  MakeReady(AdKind::Rewarded, kMultiplierUnit);
  multiplier.SetupAdAndPlay({});
  EXPECT_EQ(adverts.CountOf("ShowRewarded " + kMultiplierUnit), 1);
  // The multiplier advert overwrites the 14:30 stored by the first call with 14:50. Counted from
  // 14:30, the interstitial tried at 14:57 would be long due; counted from 14:50, it has to wait
  // until 14:58.
  EXPECT_EQ(Stored(PrefKeys::LastAdWatched), "\"2024-03-05T14:50:00+01:00\"");

  AdvanceClock(7min);
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf("ShowInterstitial " + kInterstitialUnit), 0);
  AdvanceClock(1min);
  interstitial.TryShow(false);
  EXPECT_EQ(adverts.CountOf("ShowInterstitial " + kInterstitialUnit), 1);
}

// --- loading and retrying -----------------------------------------------------

struct UnitCase {
  const char* name;
  AdKind kind;
  std::string unit;
  // The text the mediation logs when this unit is loaded, used to count its loads.
  std::string load;
};

std::vector<UnitCase> Units() {
  return {
      {"coin", AdKind::Rewarded, kCoinUnit, "LoadRewarded " + kCoinUnit},
      {"multiplier", AdKind::Rewarded, kMultiplierUnit, "LoadRewarded " + kMultiplierUnit},
      {"interstitial", AdKind::Interstitial, kInterstitialUnit, "LoadInterstitial " + kInterstitialUnit},
  };
}

// Fails the unit's load and steps frames until the service loads again;
// returns the game seconds that took (negative if it never did within 100 s).
double SecondsUntilReload(ServiceWorld& world, ScriptedAdvertMediation& adverts, const UnitCase& unit) {
  // The log keeps earlier loads, so a reload shows as a rise above this count and not as the mere
  // presence of the text.
  const int loadsBefore = adverts.CountOf(unit.load);
  adverts.FinishLoad(unit.kind, unit.unit, false);
  const double failedAt = world.engine.Time();
  while (adverts.CountOf(unit.load) == loadsBefore) {
    // The limit lies above the longest delay tested, 64 s. The -1 then fails the caller's lower
    // bound, so a retry that does not come is reported instead of hanging the test.
    if (world.engine.Time() - failedAt > 100) return -1;
    world.engine.Step();
  }
  return world.engine.Time() - failedAt;
}

TEST_F(AdvertServicesTest, FailedLoadsBackOffDoublingToAMinuteAndResetOnSuccess) {
  // One frame of 10 ms plus 0.1 ms of slack for rounding in the sums of frame times.
  const double frame = 0.0101;  // reloads land on the first 10 ms frame after the delay
  for (const UnitCase& unit : Units()) {
    SCOPED_TRACE(unit.name);
    // The delay is 2 to the power of the failures in a row and stops growing at the sixth: 2, 4,
    // 8, 16, 32, 64, then 64 again. The repeated value is what tests the cap.
    for (double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
      const double waited = SecondsUntilReload(world, adverts, unit);
      EXPECT_GE(waited, delay);
      EXPECT_LT(waited, delay + frame);
    }
    adverts.FinishLoad(unit.kind, unit.unit, true);
    // The success cleared the count of failures, so this one waits 2 s again and not 64 s.
    const double afterSuccess = SecondsUntilReload(world, adverts, unit);
    EXPECT_GE(afterSuccess, 2.0);
    EXPECT_LT(afterSuccess, 2.0 + frame);
    // The reload just measured is still open; finishing it leaves this unit without a retry or a
    // count while the next unit is timed.
    adverts.FinishLoad(unit.kind, unit.unit, true);
  }
}

TEST_F(AdvertServicesTest, RewardedServicesIgnoreOtherUnitsButInterstitialTakesEveryEvent) {
  adverts.ClearCalls();
  adverts.Fire(AdKind::Rewarded, AdEvent::LoadFailed, "0123456789abcdef");
  adverts.Fire(AdKind::Rewarded, AdEvent::Hidden, "0123456789abcdef");
  // Longer than the first retry delay of 2 s, so a retry started by another unit's failure would
  // have shown up in the log.
  world.engine.RunFor(3);
  EXPECT_TRUE(adverts.Calls().empty());
  EXPECT_EQ(coinAds.retryAttempt + multiplier.retryAttempt, 0);

  // The interstitial service does not compare the unit, so it reacts to an unknown one, and loads
  // its own unit.
  adverts.Fire(AdKind::Interstitial, AdEvent::Hidden, "0123456789abcdef");
  EXPECT_EQ(adverts.Calls(), std::vector<std::string>{"LoadInterstitial " + kInterstitialUnit});
}

TEST_F(AdvertServicesTest, DisplayFailureLoadsAgainWithoutPaying) {
  for (const UnitCase& unit : Units()) {
    SCOPED_TRACE(unit.name);
    CallCounter rewarded;
    // No advert is ready here, so this merely leaves an action behind that a wrong payment would
    // run; the failure is fired by hand below.
    if (unit.unit == kCoinUnit) coinAds.SetupAdAndPlay(rewarded.Action());
    if (unit.unit == kMultiplierUnit) multiplier.SetupAdAndPlay(rewarded.Action());
    const int loads = adverts.CountOf(unit.load);
    adverts.Fire(unit.kind, AdEvent::DisplayFailed, unit.unit);
    // No frame is stepped in between, so the new load comes at once and not after a retry delay,
    // unlike a failed load.
    EXPECT_EQ(adverts.CountOf(unit.load), loads + 1);
    EXPECT_EQ(rewarded.calls, 0);
  }
}

TEST_F(AdvertServicesTest, DestroyedServicesStopListeningAndStopTheirRetries) {
  // Leaves a retry due in 2 s, so that a service is destroyed while it has work pending.
  adverts.FinishLoad(AdKind::Rewarded, kCoinUnit, false);
  Destroy(*device.object);
  // Lets the destruction take effect. From here on the fixture's references to the three services
  // must not be used, which is why the checks go through the mediation and the Instance pointers.
  world.engine.RunFrames(1);
  EXPECT_EQ(adverts.ListenerCount(), 0u);
  EXPECT_EQ(CoinAdUtility::Instance, nullptr);
  EXPECT_EQ(InterstitialAdUtility::Instance, nullptr);
  EXPECT_EQ(MultiplierAdUtility::Instance, nullptr);
  adverts.ClearCalls();
  // Passes the 2 s at which the pending retry would have loaded the coin unit.
  world.engine.RunFor(3);
  EXPECT_TRUE(adverts.Calls().empty());
}

}  // namespace
}  // namespace zr
