// The theme shop as a player meets it: the tabs and the grid, the purchase
// button's states, buying with enough and with too few coins, buying while
// the store refuses the write, equipping, and the board drawn in the theme.

#include <gmock/gmock.h>

#include <string>

#include "accounts/account_utility.h"
#include "board_drag/drop_zone.h"
#include "board_drag/previous_guess_location.h"
#include "menus/coins_menu_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/sliding_menu.h"
#include "menus/theme_menu_controller.h"
#include "shell/loading_screen_controller.h"
#include "shop/theme_utility.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

// Drives the shop by real taps in a ScenarioWorld and then reads the result from the widgets, the
// AccountUtility or the store itself. The usual path is to give coins, open the main menu, slide
// the shop in, ask to buy Sunset and confirm in the popup. The order matters, since each helper
// expects the screen the one before it brought up. Tests choose their coins around Sunset's price,
// which decides where the popup's one button leads. The test with a board on show skips the menus
// and calls the account directly.
constexpr std::int32_t kSunset = 4;  // the first rare theme, 600 coins

// Helpers that ASSERT return void, as gtest requires, and a failed ASSERT leaves only the helper:
// the test body runs on with the screen as it then is.
class ThemeShopScenario : public ::testing::Test {
 protected:
  void OpenMainMenu() {
    // The count is taken before the move, so the wait ends only on a menu built after this call,
    // not on one already standing. The cover has to be down too before anything is tapped.
    const int builds = world.mainMenuBuilds;
    world.services.loading->MoveToMainMenu();
    ASSERT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
  }
  // ASSERT cannot be used in a function that returns a value, so a wrong path is recorded with
  // EXPECT and the first root object stands in, which keeps the reference valid while the test
  // goes on. Paths are relative to MainMenuScene; objects of the game scene are looked up on the
  // engine directly.
  GameObject& Find(const std::string& path) {
    GameObject* found = world.engine.Find("MainMenuScene/" + path);
    EXPECT_NE(found, nullptr) << "no " << path;
    return found != nullptr ? *found : *world.engine.Roots().front();
  }
  bool TapPath(const std::string& path) { return world.Tap(Find(path)); }
  ThemeMenuController& Shop() { return *Find("PanelLayer/ThemeMenu").GetComponent<ThemeMenuController>(); }
  void OpenShop() {
    ASSERT_TRUE(TapPath("Page/MainMenuScreen/menus/themeButton"));
    // Runs slightly longer than the slide, so that later taps meet the panel at rest.
    world.RunFor(SlideSeconds + 0.05);
  }
  ThemePurchaseButton& Purchase() { return *Shop().purchaseButton; }
  // The button has two labels. In the Cost state the price is in costText ("250"); in other states
  // the word is in otherText ("EQUIP", "EQUIPPED"). Reading a fixed label would miss what the
  // current state shows.
  std::string PurchaseCaption() {
    return Purchase().currentState == PurchaseButtonState::Cost ? Purchase().costText->Text()
                                                                 : Purchase().otherText->Text();
  }
  // Collected anew at each call, so the indices follow the grid as it is now; an icon kept from
  // before a tab change may no longer belong to it.
  std::vector<ThemeMenuIcon*> Icons() {
    return Shop().contentTransform->GetComponentsInChildren<ThemeMenuIcon>();
  }
  // Opens the rare tab and asks to buy Sunset.
  void AskToBuySunset() {
    // No icon is tapped here: opening the rare tab has to select its first theme by itself. The
    // next check stops the helper if that theme is not Sunset, as the prices in the tests would
    // then be wrong.
    ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/rareTab"));
    ASSERT_EQ(Shop().SelectedIcon()->GetCurrentTheme().id, kSunset);
    ASSERT_TRUE(world.Tap(Purchase().gameObject()));
    ASSERT_TRUE(Shop().confirmationPopup->IsShown());
  }
  // The popup has one button for both outcomes: it buys when captioned CONFIRM and leads to the
  // coins menu when captioned SHOP.
  void Confirm() { ASSERT_TRUE(world.Tap(Shop().confirmationPopup->button->gameObject())); }
  // Looked up through world.services at each call, so that calls after world.Restart() use the
  // services as they then stand.
  AccountUtility& Account() { return *world.services.accounts; }

  ScenarioWorld world;
};

TEST_F(ThemeShopScenario, OpensOnTheBasicTabWithTheWornThemeAndTheButtonFollowsTheSelection) {
  OpenMainMenu();
  GameObject& mark = Find("Page/MainMenuScreen/menus/themeButton/ExclamationPoint");
  // The mark must be showing first, or its absence after opening the shop would prove nothing.
  ASSERT_TRUE(mark.IsActiveInHierarchy());
  OpenShop();
  EXPECT_FALSE(mark.IsActiveInHierarchy()) << "opening the shop hides the themes mark";
  EXPECT_EQ(Shop().CurrentTab(), ThemeTab::Basic);
  ASSERT_EQ(Icons().size(), 3u);
  EXPECT_EQ(Shop().SelectedIcon(), Icons()[0]);
  EXPECT_EQ(Icons()[0]->borderImage->GetColor(), ThemeMenuIcon::ClearedBorder) << "white until tapped";
  EXPECT_TRUE(Icons()[0]->ownedCheck->IsActive());
  EXPECT_EQ(Shop().currentThemeName->Text(), "Classic");
  EXPECT_EQ(PurchaseCaption(), "EQUIPPED");
  EXPECT_FALSE(Purchase()._currentButton->Interactable());

  // Slate is not owned, so selecting it has to move the highlight, the name and the button
  // together, from EQUIPPED to a price.
  world.Tap(Icons()[2]->gameObject());
  EXPECT_EQ(Icons()[2]->borderImage->GetColor(), ThemeMenuIcon::SelectedBorder);
  EXPECT_EQ(Icons()[0]->borderImage->GetColor(), ThemeMenuIcon::ClearedBorder);
  EXPECT_EQ(Shop().currentThemeName->Text(), "Slate");
  EXPECT_EQ(Purchase().currentState, PurchaseButtonState::Cost);
  EXPECT_EQ(PurchaseCaption(), "250");

  // The baseline for two checks: tapping the tab already shown adds no click, and the later change
  // to the ultra tab adds three. Slate staying selected shows that the first tap did not reset the
  // grid to Classic either.
  const int clicks = world.CountOf("ui_click");
  ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/basicTab"));
  EXPECT_EQ(world.CountOf("ui_click"), clicks) << "the tab already shown does nothing";
  EXPECT_EQ(Shop().SelectedIcon()->GetCurrentTheme().displayName, "Slate");
  ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/ultraTab"));
  EXPECT_EQ(world.CountOf("ui_click"), clicks + 3) << "each tab's look clicks";
  EXPECT_TRUE(Shop().ultraTab->IsShownActive());
  EXPECT_FALSE(Shop().basicTab->IsShownActive());
  EXPECT_EQ(PurchaseCaption(), "1,800") << "grouped from 1000 up";
}

TEST_F(ThemeShopScenario, TooFewCoinsSendThePlayerToTheCoinsMenuAndTakeNothing) {
  // One coin short of the price of 600, the closest balance that must still be refused.
  Account().GiveCoins(599);
  OpenMainMenu();
  OpenShop();
  AskToBuySunset();
  EXPECT_EQ(Shop().confirmationPopup->confirmationText->Text(),
            "YOU DO NOT HAVE ENOUGH COINS TO MAKE THIS PURCHASE. HEAD TO THE COIN SHOP TO BUY MORE!");
  EXPECT_EQ(Shop().confirmationPopup->buttonText->Text(), "SHOP");
  Confirm();
  CoinsMenuController& coins = *Find("PanelLayer/CoinsMenu").GetComponent<CoinsMenuController>();
  EXPECT_TRUE(coins.IsOpen());
  // Going to the coins menu must leave both halves of the purchase undone, the balance and the
  // ownership.
  EXPECT_EQ(Account().GetCoins(), 599);
  EXPECT_FALSE(Account().DoesPlayerOwnTheme(kSunset));
}

TEST_F(ThemeShopScenario, EnoughCoinsBuyAndEquipInOneWriteAndTheNextBoardWearsTheTheme) {
  // Exactly the price, the lowest balance that buys: 600 - 600 leaves 0, which the checks after
  // Confirm expect.
  Account().GiveCoins(600);
  OpenMainMenu();
  OpenShop();
  AskToBuySunset();
  EXPECT_EQ(Shop().confirmationPopup->buttonText->Text(), "CONFIRM");
  Confirm();
  EXPECT_EQ(Account().GetCoins(), 0);
  EXPECT_EQ(Account().GetThemeID(), kSunset);
  EXPECT_TRUE(Shop().SelectedIcon()->ownedCheck->IsActive());
  EXPECT_EQ(PurchaseCaption(), "EQUIPPED");
  EXPECT_EQ(world.CountOf("purchase_sound"), 1);
  // The account already reads 0 at this point; the header's label gets a second to follow before
  // it is read.
  world.RunFor(1);
  EXPECT_EQ(Find("HeaderPage/InfoContainer/coinsText").GetComponent<TextLabel>()->Text(), "0");

  // Equipping another owned theme: EQUIP, then EQUIPPED.
  ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/basicTab"));
  EXPECT_EQ(PurchaseCaption(), "EQUIP");
  ASSERT_TRUE(world.Tap(Purchase().gameObject()));
  EXPECT_EQ(PurchaseCaption(), "EQUIPPED");
  EXPECT_EQ(Account().GetThemeID(), 1);
  // Goes back to Sunset, so that the restart below has a theme other than Classic to restore. With
  // 0 coins left, this tap can only equip what is already owned.
  ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/rareTab"));
  ASSERT_TRUE(world.Tap(Purchase().gameObject()));
  EXPECT_EQ(Account().GetThemeID(), kSunset);

  // What the store kept comes back after a restart, and the board wears it.
  world.Restart();
  // The restarted program reaches the main menu by itself, so the test only waits for it and does
  // not call OpenMainMenu.
  ASSERT_TRUE(world.RunUntil([&] { return world.MainMenu() != nullptr && world.CoverIsDown(); }));
  EXPECT_EQ(Account().GetCoins(), 0);
  EXPECT_TRUE(Account().DoesPlayerOwnTheme(kSunset));
  world.OpenDaily(Difficulty::Medium);
  GameObject* background = world.engine.Find("TestGameScene/BackgroundLayer/Background");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetComponent<Image>()->Sprite(),
            world.services.themes->GetThemeByID(kSunset)->backgroundTemplate);
}

TEST_F(ThemeShopScenario, TheMenuBehindTheShopWearsABoughtOrEquippedThemeAtOnce) {
  Account().GiveCoins(600);
  OpenMainMenu();
  OpenShop();
  // Looks the object up at each call, because a theme change replaces the background; a pointer
  // kept from before would be to the old one.
  auto background = [&] { return Find("BackgroundLayer/Background").GetComponent<Image>()->Sprite(); };
  const std::string classic = world.services.themes->GetThemeByID(1)->backgroundTemplate;
  const std::string sunset = world.services.themes->GetThemeByID(kSunset)->backgroundTemplate;
  // If both themes shared a background, the later comparisons would pass without any change.
  ASSERT_NE(classic, sunset);
  EXPECT_EQ(background(), classic);
  AskToBuySunset();
  Confirm();
  world.engine.RunFrames(1);  // the old background goes at the end of the frame
  EXPECT_EQ(background(), sunset);
  EXPECT_EQ(Find("BackgroundLayer").ChildCount(), 1u) << "one background, not one per theme";
  ASSERT_TRUE(TapPath("PanelLayer/ThemeMenu/page/sheet/tabs/basicTab"));
  ASSERT_TRUE(world.Tap(Purchase().gameObject()));  // EQUIP Classic
  world.engine.RunFrames(1);
  EXPECT_EQ(background(), classic);
}

TEST_F(ThemeShopScenario, ABoardOnShowWearsANewlyEquippedThemeAtOnce) {
  const Theme& sunset = *world.services.themes->GetThemeByID(kSunset);
  const Theme& classic = *world.services.themes->GetThemeByID(1);
  ASSERT_NE(sunset.tileSocket, classic.tileSocket);
  Account().GiveCoins(600);
  // Buys Sunset and puts Classic back on, so the board opens in Classic while Sunset is already
  // owned and can be equipped later without a purchase.
  Account().PurchaseAndEquipTheme(kSunset);
  Account().EquipTheme(1);
  GameplayControllerNew& board = world.OpenDaily(Difficulty::Medium);
  // A played guess gives the board something to lose: the restyling below must keep its five
  // tiles.
  world.TypeAndSubmit("SLATE");
  world.RunFor(5);
  ASSERT_EQ(board.containerImage->Sprite(), classic.tileContiner);

  Account().EquipTheme(kSunset);
  // No frame has run since EquipTheme, so the container and the sockets must change within that
  // call. Only the background below is given a frame.
  EXPECT_EQ(board.containerImage->Sprite(), sunset.tileContiner);
  EXPECT_EQ(world.Slot(0).socket->Sprite(), sunset.tileSocket);
  EXPECT_EQ(world.Slot(0).gameObject().IsActive(), true) << "the slots stay as they were";
  world.engine.RunFrames(1);
  GameObject* background = world.engine.Find("TestGameScene/BackgroundLayer/Background");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetComponent<Image>()->Sprite(), sunset.backgroundTemplate);
  EXPECT_EQ(board.previousGuesses[0]->CurrentTiles().size(), 5u) << "the played guess stays";
}

TEST_F(ThemeShopScenario, APurchaseWhoseWriteFailsReachesTheStoreWholeWhenTriedAgain) {
  Account().GiveCoins(600);
  OpenMainMenu();
  OpenShop();
  AskToBuySunset();
  // Set just before Confirm, so that the single failure falls on the purchase and not on an
  // earlier write.
  world.store->FailNextWrites(1);
  Confirm();
  // Half a second is too short for the retry; the further second below is enough. The first pair
  // of checks therefore sees the store between the failed write and its repeat.
  world.RunFor(0.5);
  // The price and the theme travel in the same write: neither reached the
  // store yet, so the stored balance and the stored theme still agree...
  auto stored = [&](const char* field) { return world.store->Peek("AccountInfo", world.accountId)->at(field); };
  // These are the values from before the purchase. A write split in two could show 0 coins with
  // theme 1, or 600 coins with theme 4.
  EXPECT_EQ(stored("Coins"), Value(600));
  EXPECT_EQ(stored("CurrentTheme"), Value(1));
  // ...and they reach it together when the write is tried again.
  world.RunFor(1);
  EXPECT_EQ(stored("Coins"), Value(0));
  EXPECT_EQ(stored("CurrentTheme"), Value(kSunset));
  // Loading from the store again shows that the repeated write also carried the ownership, which
  // the two peeked fields do not cover.
  world.Restart();
  ASSERT_TRUE(world.RunUntil([&] { return world.MainMenu() != nullptr && world.CoverIsDown(); }));
  EXPECT_EQ(Account().GetCoins(), 0);
  EXPECT_TRUE(Account().DoesPlayerOwnTheme(kSunset));
  EXPECT_EQ(Account().GetThemeID(), kSunset);
}

}  // namespace
}  // namespace zr::testing
