// The settings menu's link tab as a player meets it: each provider's button
// with the account's state, every way a link can end, and what the account
// document carries afterwards.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "menus/settings_menu_controller.h"
#include "menus/sliding_menu.h"
#include "platform/engine/engine.h"
#include "tests/scenarios/menu_scenario.h"

namespace zr::testing {
namespace {

// The provider is held as a pointer to a member, so this table can be a constant that exists
// before any world does; each test applies it to its own world with `world.*p.provider`. The
// permissions are the exact list the provider must be asked for, and an empty list is checked as
// well.
struct LinkProvider {
  const char* button;
  const char* authField;
  const char* displayName;  // in the messages
  ScriptedIdentityProvider ScenarioWorld::*provider;
  std::vector<std::string> permissions;
};

// The desktop build offers Google Play Games beside Facebook (no Apple).
const LinkProvider kShownProviders[] = {
    {"facebookButton", "FacebookID", "FACEBOOK", &ScenarioWorld::facebook, {"public_profile"}},
    {"googleButton", "PlayGamesID", "GOOGLE PLAY GAMES", &ScenarioWorld::googlePlay, {}},
};

// One way a link attempt ends, from the provider's answer to what the tab shows.
struct LinkRoad {
  const char* name;
  // A function rather than a ready result, because every attempt answers with a fresh user ID that
  // the test then looks for in the account.
  SignInResult (*answer)(const std::string& userId);
  bool linked;
  const char* message;  // %s: the provider's name; "" for no message
};

// For "user-5" this answers with the ID "user-5" and the token "token-user-5".
SignInResult SignedIn(const std::string& id) { return {SignInStatus::SignedIn, {id, "token-" + id}}; }
SignInResult Cancelled(const std::string&) { return {SignInStatus::Cancelled, {}}; }
SignInResult Failed(const std::string&) { return {SignInStatus::Failed, {}}; }
SignInResult OtherCredential(const std::string& id) { return {SignInStatus::OtherCredential, {id, ""}}; }
// The status claims success but there is no ID to store, so the tab has to look at both before it
// calls the account linked.
SignInResult EmptyId(const std::string&) { return {SignInStatus::SignedIn, {"", ""}}; }

// The order matters: the link test walks the table from the end, so the one road that links must
// stay first.
const LinkRoad kRoads[] = {
    {"success", SignedIn, true, "%s LINKED!"},
    {"cancelled", Cancelled, false, ""},
    {"provider failure", Failed, false, "COULD NOT LINK TO %s!"},
    {"another kind of credential", OtherCredential, false, "COULD NOT LINK TO %s!"},
    {"signed in without a user ID", EmptyId, false, "COULD NOT LINK TO %s!"},
};

// Replaces the first "%s" only: "COULD NOT LINK TO %s!" with "FACEBOOK" gives "COULD NOT LINK TO
// FACEBOOK!". A pattern without it, such as the empty one for a cancelled link, comes back
// unchanged.
std::string Fill(const char* pattern, const std::string& name) {
  std::string text = pattern;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

class LinkTabScenario : public MenuScenario {
 protected:
  void OpenLinkTab() {
    OpenMainMenu();
    ASSERT_TRUE(TapPath("Page/MainMenuScreen/settingsButton"));
    // Lets the sheet finish its slide, with a small margin, so that the tab is in its final place
    // when it is tapped.
    world.RunFor(SlideSeconds + 0.05);
    ASSERT_TRUE(TapSheet("tabs/syncTab"));
    ASSERT_EQ(Settings().CurrentTab(), SettingsMenuTabs::Sync);
  }
  SettingsMenuController& Settings() { return *Find("PanelLayer/SettingsMenu").GetComponent<SettingsMenuController>(); }
  SyncTab& Tab() { return *Settings().syncTabController; }
  bool TapSheet(const std::string& path) { return TapPath("PanelLayer/SettingsMenu/page/sheet/" + path); }
  Button& ButtonOf(const LinkProvider& p) {
    return *Find(std::string("PanelLayer/SettingsMenu/page/sheet/syncTabArea/") + p.button).GetComponent<Button>();
  }
  std::string StateOf(const LinkProvider& p) {
    return TextAt(std::string("PanelLayer/SettingsMenu/page/sheet/syncTabArea/") + p.button + "/state");
  }
  // Tells three cases apart: no account document, no such field, and the stored value. An unlinked
  // provider is expected to give "", so the field must be there and empty; a missing field gives
  // "(no field)" and fails the comparison.
  std::string StoredAuth(const char* field) {
    const ValueMap* doc = world.store->Peek("AccountInfo", world.accountId);
    if (doc == nullptr) return "(no document)";
    const ValueMap* auth = doc->at("Auth").If<ValueMap>();
    return auth != nullptr && auth->contains(field) ? *auth->at(field).If<std::string>() : "(no field)";
  }
  // The animation tells that the popup is up and the label tells what it says; both must hold,
  // since a label's text alone does not prove that anything is on show.
  bool PopupShows(const std::string& message) {
    return Find("ErrorPopup").GetComponent<ErrorPopupController>()->anim->PlayingName() == "show" &&
           Message() == message;
  }
};

TEST_F(LinkTabScenario, TheTabShowsTheBuildsProvidersWithTheirStates) {
  // Set before the tab opens, so the first state it draws already has to reflect the missing
  // provider.
  world.googlePlay.SetAvailable(false);
  OpenLinkTab();
  EXPECT_TRUE(Settings().syncTabArea->IsActive());
  EXPECT_FALSE(Settings().settingsTabArea->IsActive());
  EXPECT_FALSE(Find("PanelLayer/SettingsMenu/page/sheet/syncTabArea/appleButton").IsActive())
      << "a build without Sign in with Apple shows Google Play Games instead";
  EXPECT_EQ(StateOf(kShownProviders[0]), "NOT LINKED");
  EXPECT_TRUE(ButtonOf(kShownProviders[0]).Interactable());
  EXPECT_EQ(StateOf(kShownProviders[1]), "NOT AVAILABLE");
  EXPECT_FALSE(ButtonOf(kShownProviders[1]).Interactable());
  // The result of the tap is left unchecked on purpose; what counts is that no request reaches the
  // provider.
  world.Tap(ButtonOf(kShownProviders[1]).gameObject());
  EXPECT_EQ(world.googlePlay.PendingCount(), 0u) << "a provider this device lacks is not asked";
}

// Runs every road for both providers on one account. The provider is answered by hand, so the test
// can look at the time between the tap and the answer, when a second tap must not start another
// request.
TEST_F(LinkTabScenario, EachWayALinkEndsShowsOnTheTabAndInTheAccount) {
  OpenLinkTab();
  int attempt = 0;
  for (const LinkProvider& p : kShownProviders) {
    ScriptedIdentityProvider& provider = world.*p.provider;
    // Success last, so every other road starts from an unlinked account.
    for (auto road = std::rbegin(kRoads); road != std::rend(kRoads); ++road) {
      SCOPED_TRACE(std::string(p.button) + ": " + road->name);
      // The counter runs on across providers, so no ID repeats: Facebook succeeds with "user-5"
      // and Google Play Games with "user-10". A value left from an earlier attempt could not pass
      // for the new one.
      const std::string userId = "user-" + std::to_string(++attempt);
      const int clicks = world.CountOf("ui_click");
      ASSERT_TRUE(world.Tap(ButtonOf(p).gameObject()));
      EXPECT_EQ(world.CountOf("ui_click"), clicks) << "the provider buttons play no sound";
      world.Tap(ButtonOf(p).gameObject());
      ASSERT_EQ(provider.PendingCount(), 1u) << "a second tap while one link is under way asks nothing";
      EXPECT_EQ(provider.Attempts().back(), p.permissions);
      ASSERT_TRUE(provider.Answer(road->answer(userId)));
      world.RunFor(0.1);

      // After a road that does not link, the field must still be empty, even where the answer
      // carried an ID, as with the other kind of credential.
      EXPECT_EQ(StoredAuth(p.authField), road->linked ? userId : "");
      EXPECT_EQ(StateOf(p), road->linked ? "LINKED" : "NOT LINKED");
      EXPECT_EQ(ButtonOf(p).Interactable(), !road->linked) << "a linked provider's button is disabled at once";
      const std::string message = Fill(road->message, p.displayName);
      if (message.empty()) {
        // Looks at the animation and not at the text, because the failure played just before this
        // road has already put a message in the popup.
        EXPECT_NE(Find("ErrorPopup").GetComponent<ErrorPopupController>()->anim->PlayingName(), "show");
      } else {
        EXPECT_TRUE(PopupShows(message)) << "shown: " << Message();
      }
      // Without this wait the popup of one road could still be playing "show" when the next road,
      // such as the cancelled one, expects it not to.
      world.RunFor(3.5);  // the message leaves
    }
    // Once linked, a tap asks nothing more: a link is never undone here.
    world.Tap(ButtonOf(p).gameObject());
    EXPECT_EQ(provider.PendingCount(), 0u);
  }
}

// An ID is not exclusive to one account: linking it here succeeds, and the link in the other
// document is neither moved nor removed.
TEST_F(LinkTabScenario, AnIdAnotherAccountCarriesIsLinkedAndTheTabReopensLinked) {
  // The other account must be in the store before the sign-in, or there would be no shared ID to
  // meet.
  Put("AccountInfo", "0THER", ValueMap{{"DisplayName", "Other"}, {"Auth", ValueMap{{"FacebookID", "fb-shared"}}}});
  OpenLinkTab();
  ASSERT_TRUE(world.Tap(ButtonOf(kShownProviders[0]).gameObject()));
  ASSERT_TRUE(world.facebook.SignInAs("fb-shared"));
  world.RunFor(0.1);
  EXPECT_EQ(StoredAuth("FacebookID"), "fb-shared");
  EXPECT_EQ(*world.store->Peek("AccountInfo", "0THER")->at("Auth").If<ValueMap>(),
            (ValueMap{{"FacebookID", "fb-shared"}}))
      << "the other account keeps its link";

  // Away on the settings tab and back: the state is read from the account again.
  ASSERT_TRUE(TapSheet("tabs/settingsTab"));
  ASSERT_TRUE(TapSheet("tabs/syncTab"));
  EXPECT_EQ(StateOf(kShownProviders[0]), "LINKED");
  EXPECT_FALSE(ButtonOf(kShownProviders[0]).Interactable());
  // Linking Facebook leaves the state of the other provider alone, also after the tab is read
  // anew.
  EXPECT_EQ(StateOf(kShownProviders[1]), "NOT LINKED");
}

TEST_F(LinkTabScenario, ABuildWithSignInWithAppleShowsAppleInsteadOfGoogle) {
  OpenMainMenu();
  // The last value is what turns the Apple button on. This menu is a second instance built beside
  // the scene's own, so the test opens it directly and goes through its own handles instead of the
  // path helpers, which look up the scene's menu by name.
  SettingsMenuDevices devices{world.preferences, world.webLinks, "", "", true};
  SettingsMenuController& menu = Instantiate(SettingsMenuTemplate(devices), Find("PanelLayer"));
  menu.OpenWithButton();
  world.RunFor(SlideSeconds + 0.05);
  menu.SyncTabButton();
  SyncTab& tab = *menu.syncTabController;
  EXPECT_TRUE(tab.appleButton->gameObject().IsActive());
  EXPECT_FALSE(tab.googleButton->gameObject().IsActive());

  ASSERT_TRUE(world.Tap(tab.appleButton->gameObject()));
  ASSERT_TRUE(world.apple.SignInAs("apple-9"));
  world.RunFor(0.1);
  // Both menus work on the same account, so the stored link can be read with the same helper as in
  // the other tests.
  EXPECT_EQ(StoredAuth("AppleID"), "apple-9");
  EXPECT_EQ(tab.appleState->Text(), "LINKED");
  EXPECT_FALSE(tab.appleButton->Interactable());
}

}  // namespace
}  // namespace zr::testing
