// The start-up scene as a device runs it: registering a name on the first
// start, logging in on the next, an account that is gone, a store that fails
// or says nothing, and the sign-in providers. Played through the real login
// page with the pointer and typed text, on the virtual clock.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "menus/login_page_controller.h"
#include "menus/register_screen.h"
#include "menus/store_failure_panel.h"
#include "platform/log.h"
#include "shell/error_popup_controller.h"
#include "shell/loading_screen_controller.h"
#include "tests/scenarios/scenario_world.h"
#include "words/word_utility.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts the program at the login page without an account and plays it through to the main menu.
// The helpers look the page up again on each call, because a restart replaces the scene. Tests
// that need an existing account register one and restart first, then steer the store by holding
// results or failing the next reads. The virtual clock is moved to just before and just after each
// delay, and many tests end by counting how often the main menu was built, which shows whether an
// attempt moved on more than once.
class FrontDoorScenario : public ::testing::Test {
 protected:
  LoginPageController& Page() {
    LoginPageController* page = world.LoginPage();
    EXPECT_NE(page, nullptr) << "the login page is gone";
    return *page;
  }
  RegisterScreen& Register() { return *Page().registerScreen; }
  StoreFailurePanel& FailurePanel() { return *Page().failurePanel; }
  // Gives the label's text whether or not the message is still visible; the tests look at the
  // playing animation to learn when it leaves.
  const std::string& PopupText() { return Page().errorPopup->label->Text(); }
  // The progress text, or "" while it is hidden.
  std::string LoadingText() {
    const TextLabel& label = *Page().loadingText;
    // Activity is checked through the hierarchy, so a label under a hidden parent counts as hidden
    // too.
    return label.gameObject().IsActiveInHierarchy() ? label.Text() : "";
  }
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find(path);
    EXPECT_NE(found, nullptr) << "no " << path;
    // The failure is already recorded here; returning the first root keeps the reference valid so
    // the test can go on and report more.
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  bool TapPath(const std::string& path) { return world.Tap(Find(path)); }

  // Releases the held results whose description starts with `prefix`
  // ("Get DailyInfos"); returns how many.
  std::size_t Release(const std::string& prefix) {
    // Positions are gathered before anything is released, because a release changes the list they
    // refer to.
    std::vector<std::size_t> positions;
    const auto held = world.store->HeldDescriptions();
    for (std::size_t i = 0; i < held.size(); ++i) {
      // A search limited to position 0 is a starts-with test.
      if (held[i].rfind(prefix, 0) == 0) positions.push_back(i);
    }
    world.store->ReleaseHeld(positions);
    // One frame lets the page act on the results. Reads it starts then are held as well while
    // holding is on, so a test can step from read to read.
    world.engine.RunFrames(1);
    return positions.size();
  }

  // Types `name` into the emptied name field and presses the create button.
  void TryName(const std::string& name) {
    InputField& field = *Register().nameInput;
    ASSERT_TRUE(world.Tap(field.gameObject())) << "the name field is covered";
    field.SetText("");
    world.engine.Events().TextEntered(name);
    // The field takes a name of any length tried here; the limit is applied on the create button,
    // so a long name must arrive uncut.
    ASSERT_EQ(field.Text(), name);
    ASSERT_TRUE(TapPath("LoginPage/Page/RegisterScreen/registerArea/createButton"));
  }

  // The menu can exist while the loading cover is still over it, so its presence alone does not
  // mean the player sees it.
  bool MainMenuShown() { return world.MainMenu() != nullptr && world.CoverIsDown(); }

  // The page's first run; without a stored ID it first asks the store for
  // this device's accounts (the list, then their documents: two answers).
  void OpenPage() { world.engine.RunFrames(3); }

  // Signs a player up through the register screen and restarts the program,
  // so the device has an account on its second start.
  void RegisterAndRestart(const std::string& name) {
    OpenPage();
    TryName(name);
    ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
    // This world starts without an account, so the new ID is copied from the service for later
    // comparisons with the preference and the store.
    world.accountId = world.services.accounts->GetAccountID();
    world.Restart();
    OpenPage();
  }

  ScenarioWorld world{ScenarioWorld::Start::FrontDoor};
};

TEST_F(FrontDoorScenario, FirstStartRefusesNamesByFilterAndLengthThenRegisters) {
  OpenPage();
  // The services' first run came before the page's: the word lists, the
  // advert mediation, the music and the reminder are up when the register
  // screen opens.
  EXPECT_TRUE(world.services.words->DoesWordExistInDictionary("CRANE"));
  EXPECT_EQ(world.adverts.CountOf("Initialise"), 1);
  EXPECT_TRUE(world.audio.Sources().at(0)->IsPlaying()) << "the music";
  EXPECT_EQ(world.notifications.Scheduled().count(1), 1u) << "the reminder";
  ASSERT_TRUE(Register().IsOpen());
  EXPECT_EQ(Register().CurrentTab(), RegisterTab::Register);
  EXPECT_TRUE(Register().registerArea->IsActive());
  EXPECT_FALSE(Register().loginArea->IsActive());
  EXPECT_EQ(LoadingText(), "") << "no progress text while the player chooses";

  struct Refused {
    const char* name;
    const char* message;
  };
  // The limit is 16 units. The last name breaks both rules, so the message it gets reveals which
  // check runs first.
  const Refused refused[] = {
      {"ABCDEFGHIJKLMNOPQ", "USERNAME IS TOO LONG!"},  // 17 units
      // Eight faces take two UTF-16 units each: 17 units in 9 characters.
      {"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600a",
       "USERNAME IS TOO LONG!"},
      {"Mr BITCH face", "PROFANITY NOT ALLOWED!"},  // any case, inside a longer name
      {"xxfuckxxxxxxxxxxxxxxxx", "PROFANITY NOT ALLOWED!"},  // the filter is checked first
  };
  for (const Refused& name : refused) {
    SCOPED_TRACE(name.name);
    TryName(name.name);
    EXPECT_EQ(PopupText(), name.message);
    EXPECT_TRUE(Register().IsOpen());
    EXPECT_EQ(Register().nameInput->Text(), name.name) << "a refused name stays in the field";
    // Longer than the 2 s a message stays, so the next name is answered by a fresh message.
    world.RunFor(2.5);
  }
  // The message leaves after 2 s.
  TryName("ABCDEFGHIJKLMNOPQ");
  // 1.9 s and then 0.15 s more give 2.05 s, which brackets the 2 s mark from both sides.
  world.RunFor(1.9);
  EXPECT_EQ(Page().errorPopup->anim->PlayingName(), "") << "still shown at 1.9 s";
  world.RunFor(0.15);
  EXPECT_EQ(Page().errorPopup->anim->PlayingName(), "leave");

  TryName("");
  world.RunFor(0.5);
  EXPECT_TRUE(Register().IsOpen()) << "an empty name does nothing";
  EXPECT_EQ(world.services.accounts->GetAccountID(), "");

  // Sixteen units are enough, even with letters beyond ASCII.
  const std::string name = "Zo\u00eb \u0141ukasz Pi\u00f1a!";
  // Thirteen ASCII characters and three letters of two bytes each make 19 bytes but 16 units, so a
  // limit counted in bytes would refuse this name.
  ASSERT_EQ(name.size(), 19u) << "19 bytes";
  // Capturing starts before the create button is pressed, because the expected line is logged
  // while the new account's records load.
  LogCapture log;
  TryName(name);
  EXPECT_FALSE(Register().IsOpen());
  EXPECT_EQ(Register().nameInput->Text(), "") << "closing the screen empties the name";
  EXPECT_EQ(LoadingText(), "Creating account...");
  // Waits for the menu to be built rather than shown, so the account and its records are inspected
  // as soon as the page moves on.
  ASSERT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds == 1; }));
  EXPECT_TRUE(log.Contains("CURRENT COLLECTIONS LOADED: 3"));
  const std::string id = world.services.accounts->GetAccountID();
  ASSERT_EQ(id.size(), 5u);
  const ValueMap* account = world.store->Peek("AccountInfo", id);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->at("DisplayName"), Value(name));
  // These records have to exist under the new ID as soon as the account does; only their presence
  // is checked, not their contents.
  for (const char* collection : {"DailyInfos", "ChallengeInfos", "FriendsList", "EasyDailyLeaderboard",
                                 "HardChallengeLeaderboard"}) {
    EXPECT_NE(world.store->Peek(collection, id), nullptr) << collection;
  }
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  // Ten idle seconds give a repeated check of the loaded records the chance to start a second
  // move, which the count would show.
  world.RunFor(10);
  EXPECT_EQ(world.mainMenuBuilds, 1) << "one move to the main menu per attempt";
}

TEST_F(FrontDoorScenario, SecondStartLogsInAfterTwoSecondsAndMovesOnAfterTheThirdLoad) {
  RegisterAndRestart("Grace");
  EXPECT_FALSE(Register().IsOpen());
  EXPECT_EQ(LoadingText(), "Logging in...");
  // Holding starts before the delay runs out, so a read made too early would stay visible in the
  // held list instead of finishing unnoticed.
  world.store->HoldCompletions(true);
  world.RunFor(1.95);
  EXPECT_THAT(world.store->HeldDescriptions(), IsEmpty()) << "nothing is read in the first 2 s";
  // 1.95 s plus 0.1 s passes the 2 s delay, and the account read is then the sole request waiting.
  world.RunFor(0.1);
  ASSERT_THAT(world.store->HeldDescriptions(), ElementsAre("Get AccountInfo/" + world.accountId));

  // The account counts as the first load, and its arrival starts the reads of the records, which
  // are held in turn.
  ASSERT_EQ(Release("Get AccountInfo"), 1u);
  EXPECT_EQ(Page().CollectionsLoaded(), 1);
  EXPECT_EQ(LoadingText(), "Done... Welcome Grace!");
  ASSERT_EQ(Release("Get DailyInfos"), 1u) << "the dailies are read after the account";
  // The page looks at its count at least every 0.2 s, so a whole second offers several chances to
  // move on too early with two loads.
  world.RunFor(1);
  EXPECT_EQ(Page().CollectionsLoaded(), 2);
  EXPECT_FALSE(world.services.loading->isMovingScenes) << "two loads are not enough";

  world.store->HoldCompletions(false);
  // Lets the outstanding challenges through as the third load, which completes the set.
  world.store->ReleaseAll();
  world.engine.RunFrames(1);
  EXPECT_EQ(Page().CollectionsLoaded(), 3);
  EXPECT_TRUE(world.RunUntil([&] { return world.services.loading->isMovingScenes; }, 0.2))
      << "the next look, within 0.2 s, moves on";
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  world.RunFor(10);
  // The count covers this start alone: the menu built while registering before the restart is not
  // part of it.
  EXPECT_EQ(world.mainMenuBuilds, 1);
  EXPECT_EQ(world.services.accounts->GetDisplayName(), "Grace");
}

TEST_F(FrontDoorScenario, AStoredIdWithoutAnAccountIsForgottenAndTheRegisterScreenOpens) {
  // Written before the first frame, so the page finds an ID on its first run and goes straight to
  // logging in without asking for this device's accounts.
  WritePref(world.preferences, PrefKeys::AccountId, "GONE1");
  world.engine.RunFrames(1);
  EXPECT_EQ(LoadingText(), "Logging in...");
  // Three seconds cover the 2 s login delay and the read that finds nothing.
  ASSERT_TRUE(world.RunUntil([&] { return Register().IsOpen(); }, 3));
  EXPECT_EQ(PopupText(), "ACCOUNT NOT FOUND!");
  // If the ID stayed, each later start would repeat the same failed login.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), "");
  EXPECT_EQ(Register().CurrentTab(), RegisterTab::Register);
  EXPECT_EQ(LoadingText(), "");
  // This message stays 3 s, a second longer than a refused name's; 2.9 s and 3.05 s lie on either
  // side.
  world.RunFor(2.9);
  EXPECT_EQ(Page().errorPopup->anim->PlayingName(), "");
  world.RunFor(0.15);
  EXPECT_EQ(Page().errorPopup->anim->PlayingName(), "leave") << "the message leaves after 3 s";
  world.RunFor(5);
  EXPECT_EQ(world.mainMenuBuilds, 0);

  // Preferences outlive the restart, so this shows that the cleared ID was really written.
  world.Restart();
  OpenPage();
  EXPECT_TRUE(Register().IsOpen()) << "the next start opens the register screen at once";
}

TEST_F(FrontDoorScenario, AFailedAccountReadOffersARetryAndKeepsTheId) {
  RegisterAndRestart("Linus");
  // Set after registering, so the failure falls on the account read that follows the login delay,
  // and the retry's own read succeeds.
  world.store->FailNextReads(1);
  world.RunFor(2.2);
  ASSERT_TRUE(FailurePanel().IsShown());
  EXPECT_EQ(FailurePanel().messageText->Text(), "COULD NOT LOAD YOUR ACCOUNT!");
  EXPECT_FALSE(FailurePanel().backButton->gameObject().IsActive()) << "a stored account has no way back";
  // A failed read does not prove that the account is gone, so unlike a missing account it must
  // leave the stored ID alone.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), world.accountId);
  EXPECT_NE(PopupText(), "ACCOUNT NOT FOUND!");
  EXPECT_FALSE(Register().IsOpen());
  EXPECT_EQ(LoadingText(), "");
  // Half a minute would expose a retry that starts by itself or a panel that closes on a timer.
  world.RunFor(30);
  EXPECT_TRUE(FailurePanel().IsShown()) << "the panel waits for the player";
  EXPECT_EQ(world.mainMenuBuilds, 0);

  ASSERT_TRUE(world.Tap(FailurePanel().retryButton->gameObject()));
  EXPECT_FALSE(FailurePanel().IsShown());
  EXPECT_EQ(LoadingText(), "Logging in...");
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

TEST_F(FrontDoorScenario, AFailedRecordsReadIgnoresLateResultsOfThatAttempt) {
  RegisterAndRestart("Ada");
  world.store->HoldCompletions(true);
  world.RunFor(2.1);
  // Armed only now, when the account read has already been made, so that the failure lands on the
  // next read.
  world.store->FailNextReads(1);
  // The account is in; the dailies read that follows fails, the challenges
  // read succeeds.
  ASSERT_EQ(Release("Get AccountInfo"), 1u);
  ASSERT_EQ(Release("Get DailyInfos"), 1u);
  // The panel appears while the challenges answer is still held, which leaves the first attempt
  // with one result to come.
  ASSERT_TRUE(FailurePanel().IsShown());
  EXPECT_EQ(FailurePanel().messageText->Text(), "COULD NOT LOAD YOUR RECORDS!");

  ASSERT_TRUE(world.Tap(FailurePanel().retryButton->gameObject()));
  // Exactly one is held: the new attempt has not got as far as its own challenges read, so this
  // answer can only belong to the old one.
  ASSERT_EQ(Release("Get ChallengeInfos"), 1u) << "the first attempt's challenges arrive late";
  // The retry starts its count from zero. Counting the late answer would let the page move on
  // before the new attempt had loaded everything.
  EXPECT_EQ(Page().CollectionsLoaded(), 0) << "a result of a left attempt does not count";
  world.store->HoldCompletions(false);
  world.store->ReleaseAll();
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  world.RunFor(10);
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

TEST_F(FrontDoorScenario, AStoreThatNeverAnswersIsReportedAndCanBeRetried) {
  RegisterAndRestart("Kim");
  world.store->HoldCompletions(true);
  // The 2 s login delay plus the waiting limit, less half a second. The 0.7 s that follow end 0.2
  // s past the limit.
  world.RunFor(2 + LoginPageController::NoAnswerSeconds - 0.5);
  EXPECT_FALSE(FailurePanel().IsShown()) << "still waiting";
  EXPECT_EQ(LoadingText(), "Logging in...");
  world.RunFor(0.7);
  ASSERT_TRUE(FailurePanel().IsShown());
  EXPECT_EQ(FailurePanel().messageText->Text(), "YOUR RECORDS ARE NOT ANSWERING!");
  world.store->HoldCompletions(false);
  world.store->ReleaseAll();  // the answer comes too late to count
  world.RunFor(2);
  EXPECT_TRUE(FailurePanel().IsShown());
  // Giving up on an attempt also closes it to answers, so the released account neither counts nor
  // hides the panel.
  EXPECT_EQ(Page().CollectionsLoaded(), 0);

  ASSERT_TRUE(world.Tap(FailurePanel().retryButton->gameObject()));
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

TEST_F(FrontDoorScenario, ACreateThatCannotReadTheStoreOffersRetryAndBack) {
  OpenPage();
  world.store->FailNextReads(1);  // the check that the drawn ID is free
  TryName("Noor");
  world.RunFor(0.5);
  ASSERT_TRUE(FailurePanel().IsShown());
  EXPECT_EQ(FailurePanel().messageText->Text(), "COULD NOT CREATE YOUR ACCOUNT!");
  // The ID must not be stored until the account exists, or the next start would try to log in with
  // it.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), "");
  // Nothing is stored yet, so the player may return to the register screen, which a failed login
  // does not offer.
  ASSERT_TRUE(FailurePanel().backButton->gameObject().IsActive());

  ASSERT_TRUE(world.Tap(FailurePanel().backButton->gameObject()));
  // The page gets the same three frames as on its first opening, since there is still no stored
  // ID.
  OpenPage();
  EXPECT_TRUE(Register().IsOpen());
  // The first failure is used up, so another is needed to bring the panel back, this time for the
  // retry button.
  world.store->FailNextReads(1);
  TryName("Noor");
  world.RunFor(0.5);
  // The name is not typed again, so the page itself has to remember it from the failed attempt.
  ASSERT_TRUE(world.Tap(FailurePanel().retryButton->gameObject()));
  EXPECT_EQ(LoadingText(), "Creating account...");
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  EXPECT_EQ(world.services.accounts->GetDisplayName(), "Noor") << "the retry keeps the chosen name";
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

// What differs between the sign-in providers: the button to tap, the message for a failure, the
// scripted provider that answers and the permissions the page should request.
struct ProviderRoad {
  const char* button;
  const char* message;
  // A pointer to a member, because the table exists before any world does; the test applies it to
  // its own world.
  ScriptedIdentityProvider ScenarioWorld::*provider;
  std::vector<std::string> permissions;
};

// Facebook is the one provider here that is asked for permissions, and their order counts in the
// comparison.
const ProviderRoad kProviderRoads[] = {
    {"facebookButton", "COULD NOT LOGIN TO FACEBOOK.", &ScenarioWorld::facebook, {"user_friends", "public_profile"}},
    {"appleButton", "COULD NOT LOGIN TO APPLE.", &ScenarioWorld::apple, {}},
    {"googleButton", "COULD NOT LOGIN TO GOOGLE PLAY GAMES.", &ScenarioWorld::googlePlay, {}},
};

TEST_F(FrontDoorScenario, ProviderFailuresReopenTheRegisterScreenWithTheirMessage) {
  // An account the failed sign-ins name: none of them may reach it.
  const ValueMap linked{
      {"FacebookID", "linked-elsewhere"}, {"AppleID", "linked-elsewhere"}, {"PlayGamesID", "linked-elsewhere"}};
  world.store->Set("AccountInfo", "L1NKD", ValueMap{{"DisplayName", "Linked"}, {"Auth", linked}}, {});
  OpenPage();
  for (const ProviderRoad& road : kProviderRoads) {
    SCOPED_TRACE(road.button);
    ScriptedIdentityProvider& provider = world.*road.provider;
    // The screen reopens on the register tab after each failure, so the login tab has to be tapped
    // before each attempt.
    ASSERT_TRUE(TapPath("LoginPage/Page/RegisterScreen/loginTab"));
    ASSERT_TRUE(Find("LoginPage/Page/RegisterScreen/loginArea").IsActive());
    ASSERT_TRUE(TapPath(std::string("LoginPage/Page/RegisterScreen/loginArea/") + road.button));
    EXPECT_FALSE(Register().IsOpen());
    EXPECT_EQ(LoadingText(), "Finding your account...");
    // One tap must start one sign-in, which then waits until the test answers it.
    ASSERT_EQ(provider.PendingCount(), 1u);
    EXPECT_EQ(provider.Attempts().back(), road.permissions);

    // Signed in, but no account carries the ID: the same message.
    ASSERT_TRUE(provider.SignInAs("not-linked"));
    ASSERT_TRUE(world.RunUntil([&] { return Register().IsOpen(); }, 1));
    EXPECT_EQ(PopupText(), road.message);
    EXPECT_EQ(Register().CurrentTab(), RegisterTab::Register);
    EXPECT_EQ(LoadingText(), "");
    // With the 5 s this message stays, 4.9 s is the last moment checked before it may leave.
    world.RunFor(4.9);
    EXPECT_EQ(Page().errorPopup->anim->PlayingName(), "") << "shown for 5 s";

    // Every sign-in that does not end signed in: the same message.
    for (SignInStatus status :
         {SignInStatus::Cancelled, SignInStatus::Failed, SignInStatus::NotAvailable, SignInStatus::OtherCredential}) {
      SCOPED_TRACE(static_cast<int>(status));
      ASSERT_TRUE(TapPath("LoginPage/Page/RegisterScreen/loginTab"));
      ASSERT_TRUE(TapPath(std::string("LoginPage/Page/RegisterScreen/loginArea/") + road.button));
      // The answer carries the linked ID whatever its status, so a page that looked at the ID
      // before the status would log in to the linked account.
      ASSERT_TRUE(provider.Answer({status, {"linked-elsewhere", "token"}}));
      ASSERT_TRUE(world.RunUntil([&] { return Register().IsOpen(); }, 1));
      EXPECT_EQ(PopupText(), road.message);
      EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), "");
      // Outlasts the 5 s message, so the next attempt begins with none on screen.
      world.RunFor(5.5);
    }
  }
  EXPECT_EQ(world.mainMenuBuilds, 0);
}

TEST_F(FrontDoorScenario, AProviderThatFindsTheAccountLogsInWithoutTheDelay) {
  RegisterAndRestart("Ines");
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  // Links the Apple ID while the player is logged in; the short run after it lets the link reach
  // the store.
  world.services.accounts->SyncApple({"apple-7", "token"}, {});
  world.RunFor(0.1);
  // A device that never made the account (so its game file does not list
  // it) finds it through Apple.
  WritePref(world.preferences, PrefKeys::AccountId, "");
  // Clearing the preference is not enough, because a page without a stored ID asks for this
  // device's accounts and would find Ines there.
  world.store->ForgetLocalAccounts();
  world.Restart();
  OpenPage();
  ASSERT_TRUE(Register().IsOpen());
  ASSERT_TRUE(TapPath("LoginPage/Page/RegisterScreen/loginTab"));
  ASSERT_TRUE(TapPath("LoginPage/Page/RegisterScreen/loginArea/appleButton"));
  ASSERT_TRUE(world.apple.SignInAs("apple-7"));
  // The 0.5 s limit is well below the usual 2 s, so the wait can only succeed if the delay is
  // skipped.
  ASSERT_TRUE(world.RunUntil([&] { return LoadingText() == "Done... Welcome Ines!"; }, 0.5))
      << "logged in without waiting 2 s";
  // The ID found through the provider is stored again, so a later start can log in without signing
  // in.
  EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), world.accountId);
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  world.RunFor(10);
  EXPECT_EQ(world.mainMenuBuilds, 1);
}

}  // namespace
}  // namespace zr::testing
