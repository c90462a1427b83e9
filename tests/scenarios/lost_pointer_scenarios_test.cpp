// A device that lost its pointer to the player's account ("ACCOUNT_ID": a
// deleted or damaged preferences file, an ID in another case, one of
// another game file) finds the account again in the game file's own list of
// this device's accounts: the player keeps the coins and streaks, and no
// second account is made unasked. Played through the real login page.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "menus/local_accounts_panel.h"
#include "menus/login_page_controller.h"
#include "menus/register_screen.h"
#include "shell/player_sign_up.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

class LostPointerScenario : public ::testing::Test {
 protected:
  LoginPageController& Page() { return *world.LoginPage(); }
  bool MainMenuShown() { return world.MainMenu() != nullptr && world.CoverIsDown(); }

  // The first start registers `name` through the register screen; the
  // player then earns coins.
  std::string RegisterAndEarn(const std::string& name, int coins) {
    world.engine.RunFrames(3);  // the page's first run and its look for this device's accounts
    InputField& field = *Page().registerScreen->nameInput;
    EXPECT_TRUE(world.Tap(field.gameObject()));
    world.engine.Events().TextEntered(name);
    EXPECT_TRUE(world.Tap(*world.engine.Find("LoginPage/Page/RegisterScreen/registerArea/createButton")));
    EXPECT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
    world.services.accounts->GiveCoins(coins);
    world.RunFor(0.5);
    return world.services.accounts->GetAccountID();
  }

  // Every account document in the store.
  std::size_t Accounts() {
    std::size_t count = 0;
    bool done = false;
    world.store->RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot& result) {
      count = result.Documents.size();
      done = true;
    });
    EXPECT_TRUE(world.RunUntil([&] { return done; }));
    return count;
  }

  void Restart() {
    world.Restart();
    world.engine.RunFrames(1);
  }

  ScenarioWorld world{ScenarioWorld::Start::FrontDoor};
};

TEST_F(LostPointerScenario, TheOneAccountOfTheFileIsFoundHoweverThePointerWasLost) {
  const std::string id = RegisterAndEarn("Grace", 250);
  std::string lowerCase = id;
  for (char& c : lowerCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string stored;
  };
  const Case cases[] = {
      {"preferences lost", ""},
      {"the ID in lower case, with a space", " " + lowerCase},
      {"the ID of another game file", "ZZZZZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WritePref(world.preferences, PrefKeys::AccountId, c.stored);
    Restart();
    EXPECT_FALSE(Page().registerScreen->IsOpen()) << "nobody is asked to start over";
    ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
    EXPECT_EQ(world.services.accounts->GetAccountID(), id);
    EXPECT_EQ(world.services.accounts->GetCoins(), 250);
    EXPECT_EQ(ReadPref(world.preferences, PrefKeys::AccountId), id) << "the pointer is mended";
    EXPECT_EQ(Accounts(), 1u) << "no second account";
  }
}

TEST_F(LostPointerScenario, SeveralAccountsOfTheFileAreOfferedWithANewPlayerBeside) {
  const std::string grace = RegisterAndEarn("Grace", 250);
  int loads = 0;
  SignUpNewPlayer("Linus", [&] { ++loads; }, {});  // a second player made on this device
  ASSERT_TRUE(world.RunUntil([&] { return loads == 3; }));
  const std::string linus = world.services.accounts->GetAccountID();
  ASSERT_NE(linus, grace);

  WritePref(world.preferences, PrefKeys::AccountId, "");
  Restart();
  world.RunFor(0.5);
  LocalAccountsPanel& panel = *Page().localAccountsPanel;
  ASSERT_TRUE(panel.IsShown());
  EXPECT_FALSE(Page().registerScreen->IsOpen());
  auto caption = [&](int i) {
    GameObject* label = world.engine.Find("LoginPage/Page/LocalAccountsPanel/accounts/account" +
                                          std::to_string(i) + "/label");
    return label != nullptr ? label->GetComponent<TextLabel>()->Text() : "<none>";
  };
  EXPECT_EQ(caption(0), "Grace (" + grace + ")");
  EXPECT_EQ(caption(1), "Linus (" + linus + ")");

  ASSERT_TRUE(world.Tap(*world.engine.Find("LoginPage/Page/LocalAccountsPanel/accounts/account0")));
  ASSERT_TRUE(world.RunUntil([&] { return MainMenuShown(); }));
  EXPECT_EQ(world.services.accounts->GetAccountID(), grace);
  EXPECT_EQ(world.services.accounts->GetCoins(), 250);
  EXPECT_EQ(Accounts(), 2u);

  WritePref(world.preferences, PrefKeys::AccountId, "");
  Restart();
  world.RunFor(0.5);
  ASSERT_TRUE(world.Tap(*world.engine.Find("LoginPage/Page/LocalAccountsPanel/newPlayerButton")));
  EXPECT_TRUE(Page().registerScreen->IsOpen()) << "a new player is the player's own choice";
  EXPECT_FALSE(Page().localAccountsPanel->IsShown());
}

}  // namespace
}  // namespace zr::testing
