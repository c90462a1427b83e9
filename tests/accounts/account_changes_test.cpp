/*
 * Checks that changes to a signed-in account reach both the account service's memory and the
 * stored documents. The AccountChangesTest cases are parameterised over the stores from
 * BothStores, while the failed-write test uses the memory store, where it can make a write fail.
 * The tests make their changes, let the world settle and then read the documents back; changes are
 * visible in memory before that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "accounts/account_collections.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using testing::BothStores;
using testing::ServiceTest;
using testing::StoreKind;
using testing::StoreKindName;

// The signed-in player, created as the register screen creates one.
class AccountChangesTest : public ServiceTest {
 protected:
  // Without an ID there is no account to test. A fatal failure in SetUp makes GoogleTest skip the
  // test body.
  void SetUp() override {
    id = world.SignUp(device, "Player One");
    ASSERT_FALSE(id.empty());
  }

  // Reads the document anew at each call and returns a copy, so a map taken earlier does not
  // follow later writes.
  ValueMap StoredAccount() { return world.Read("AccountInfo", id).snapshot.Data; }

  std::string id;
};

// Links each provider with an ID that another account already holds. The link must succeed, and
// the other account's document must stay exactly as it was written.
TEST_P(AccountChangesTest, LinkingAProviderStoresItEvenWhenAnotherAccountCarriesIt) {
  // The providers have differently named methods, so each case wraps its own pair in lambdas and
  // the loop can run the same checks on all of them.
  struct Case {
    const char* field;
    std::function<void(AccountUtility&, const std::string&)> sync;
    std::function<bool(const AccountUtility&)> isSynced;
  };
  const Case cases[] = {
      {"FacebookID",
       [](AccountUtility& a, const std::string& id) {
         a.SyncWithFacebook({id, "token"}, {});
       },
       [](const AccountUtility& a) { return a.IsFacebookSynced(); }},
      {"AppleID",
       [](AccountUtility& a, const std::string& id) {
         a.SyncApple({id, "token"}, {});
       },
       [](const AccountUtility& a) { return a.IsAppleSynced(); }},
      {"PlayGamesID",
       [](AccountUtility& a, const std::string& id) {
         a.SyncGooglePlay({id, "token"}, {});
       },
       [](const AccountUtility& a) { return a.IsGoogleSynced(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string shared = std::string("shared-") + c.field;
    ValueMap other{{"DisplayName", "Other"}, {"Auth", ValueMap{{c.field, shared}}}};
    ASSERT_EQ(world.Write("AccountInfo", "0THER", other), StoreStatus::Ok);
    // Shows that the link was absent beforehand, so the same question after Settle proves that the
    // sync call made it.
    EXPECT_FALSE(c.isSynced(accounts));

    c.sync(accounts, shared);
    world.Settle();

    EXPECT_TRUE(c.isSynced(accounts));
    const ValueMap stored = StoredAccount();
    const ValueMap* auth = stored.at("Auth").If<ValueMap>();
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->at(c.field), Value(shared));
    EXPECT_EQ(world.Read("AccountInfo", "0THER").snapshot.Data, other);
  }
  // The other providers were kept: every link is in the document at the end.
  const ValueMap stored = StoredAccount();
  const ValueMap* auth = stored.at("Auth").If<ValueMap>();
  ASSERT_NE(auth, nullptr);
  // Comparing the whole map also fails on an extra entry, which separate lookups would miss.
  EXPECT_EQ(*auth, (ValueMap{{"FacebookID", "shared-FacebookID"},
                             {"AppleID", "shared-AppleID"},
                             {"PlayGamesID", "shared-PlayGamesID"}}));
}

// Each board gets a row for the player and one for a stranger. Comparing full rows shows that only
// the player's ThemeID changes, from 1 to 3, while BestStreak stays 9 and the stranger keeps theme
// 2.
TEST_P(AccountChangesTest, EquippingWritesTheThemeToTheAccountAndAllSixLeaderboardRows) {
  const ValueMap row{{"DisplayName", "Player One"}, {"ThemeID", 1}, {"BestStreak", 9}};
  const ValueMap strangerRow{{"DisplayName", "Stranger"}, {"ThemeID", 2}, {"BestStreak", 3}};
  for (std::string_view board : AccountCollections::kLeaderboards) {
    ASSERT_EQ(world.Write(std::string(board), id, row), StoreStatus::Ok);
    ASSERT_EQ(world.Write(std::string(board), "STRNG", strangerRow), StoreStatus::Ok);
  }

  accounts.EquipTheme(3);
  world.Settle();

  EXPECT_EQ(accounts.GetThemeID(), 3);
  EXPECT_EQ(StoredAccount().at("CurrentTheme"), Value(3));
  ValueMap equipped = row;
  equipped["ThemeID"] = 3;
  for (std::string_view board : AccountCollections::kLeaderboards) {
    SCOPED_TRACE(board);
    EXPECT_EQ(world.Read(std::string(board), id).snapshot.Data, equipped);
    EXPECT_EQ(world.Read(std::string(board), "STRNG").snapshot.Data, strangerRow);
  }
}

TEST_P(AccountChangesTest, BuyingPaysTheCatalogueCostAppendsTheThemeAndEquipsIt) {
  const Theme* rare = device.themes->GetThemeByID(4);
  const Theme* basic = device.themes->GetThemeByID(2);
  ASSERT_NE(rare, nullptr);
  ASSERT_NE(basic, nullptr);
  // Enough for both themes and 7 more. At the costs in kThemes that is 600 + 150 + 7 = 757, so a
  // balance of 7 afterwards proves that each theme was charged once.
  accounts.GiveCoins(rare->coinCost + basic->coinCost + 7);

  accounts.PurchaseAndEquipTheme(4);
  accounts.PurchaseAndEquipTheme(2);
  world.Settle();

  EXPECT_EQ(accounts.GetCoins(), 7);
  EXPECT_EQ(accounts.GetThemeID(), 2);
  EXPECT_TRUE(accounts.DoesPlayerOwnTheme(4));
  EXPECT_TRUE(device.themes->OwnsThemeByID(2));
  const ValueMap stored = StoredAccount();
  EXPECT_EQ(stored.at("Coins"), Value(7));
  // Theme 1 is there from the start, and purchases are appended in the order they were made, not
  // sorted by ID.
  EXPECT_EQ(stored.at("UnlockedThemes"), Value(ValueArray{1, 4, 2}));
  EXPECT_EQ(stored.at("CurrentTheme"), Value(2));
  ASSERT_NE(device.themes->GetPlayerCurrentTheme(), nullptr);
  EXPECT_EQ(device.themes->GetPlayerCurrentTheme()->id, 2);
}

// Both gifts come before a single Settle, so the document must hold the sum of 88 and not just the
// later gift.
TEST_P(AccountChangesTest, CoinsAddUpInMemoryAndInTheDocument) {
  accounts.GiveCoins(50);
  accounts.GiveCoins(38);
  world.Settle();
  EXPECT_EQ(accounts.GetCoins(), 88);
  EXPECT_EQ(StoredAccount().at("Coins"), Value(88));
}

// The balance is clamped instead of wrapping around: 2147483642 + 10 stops at 2147483647, and 100
// - 200 stops at 0. The kMin cases matter because its negation does not fit in 32 bits.
TEST_P(AccountChangesTest, TheBalanceStaysBetweenZeroAndTheLargestCount) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t balance, change, expected;
  };
  const Case cases[] = {
      {100, kMax, kMax}, {kMax - 5, 10, kMax}, {kMax, kMax, kMax}, {100, -30, 70},
      {100, -200, 0},    {100, kMin, 0},       {0, kMin, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.change));
    // Brings the balance back to 0, so each case starts from the same point whatever the one
    // before it left.
    accounts.GiveCoins(-accounts.GetCoins());
    accounts.GiveCoins(c.balance);
    ASSERT_EQ(accounts.GetCoins(), c.balance);
    accounts.GiveCoins(c.change);
    EXPECT_EQ(accounts.GetCoins(), c.expected);
  }
  world.Settle();
  // The last case ends at 0, and that is the value the document must hold once the writes have
  // settled.
  EXPECT_EQ(StoredAccount().at("Coins"), Value(0));
}

TEST_P(AccountChangesTest, AThemeDearerThanTheBalanceIsNotBought) {
  const Theme* rare = device.themes->GetThemeByID(4);
  ASSERT_NE(rare, nullptr);
  // One coin short of the price, 599 against 600 at the cost in kThemes, which tests the exact
  // boundary. The refused purchase must leave coins, ownership and the equipped theme 1 as they
  // were.
  accounts.GiveCoins(rare->coinCost - 1);
  accounts.PurchaseAndEquipTheme(4);
  world.Settle();
  EXPECT_EQ(accounts.GetCoins(), rare->coinCost - 1);
  EXPECT_FALSE(accounts.DoesPlayerOwnTheme(4));
  EXPECT_EQ(accounts.GetThemeID(), 1);
  EXPECT_EQ(StoredAccount().at("Coins"), Value(rare->coinCost - 1));
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountChangesTest, BothStores(), StoreKindName);

class AccountWriteFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { id = world.SignUp(world.Device(), "Player Two"); }

  testing::ServiceWorld world{StoreKind::Memory};
  // Declared after world because members are initialised in declaration order and this reference
  // is taken from it.
  AccountUtility& accounts = *world.Device().accounts;
  std::string id;
};

TEST_F(AccountWriteFaultTest, AFailedWriteKeepsTheChangeAndIsTriedAgainWithTheChangesAfterIt) {
  // Set after SetUp has signed the player up, so the failure hits the write of the coins and not
  // the creation of the account.
  world.Memory()->FailNextWrites(1);
  accounts.GiveCoins(25);
  world.Settle();
  EXPECT_EQ(accounts.GetCoins(), 25);
  // The document still has the 0 coins from before the gift, while memory already has 25.
  EXPECT_EQ(world.Memory()->Peek("AccountInfo", id)->at("Coins"), Value(0));
  EXPECT_TRUE(world.Device().pendingWrites->HasUnsavedProgress());

  // A second change made while the failed write is still waiting. It must not reach the document
  // ahead of the coins.
  accounts.SyncApple({"apple-77", "token"}, {});
  world.Settle();
  EXPECT_EQ(world.Memory()->Peek("AccountInfo", id)->at("Coins"), Value(0)) << "nothing overtakes the failed write";
  // Settle alone did not bring the retry about, as the 0 above shows; engine time has to pass
  // first.
  world.engine.RunFor(1.1);  // the first try again
  const ValueMap stored = *world.Memory()->Peek("AccountInfo", id);
  // Comparing the whole document covers both changes at once, the coins and the Apple link made
  // after them.
  EXPECT_EQ(stored, ToMap(accounts.CurrentAccountInfo()));
  EXPECT_EQ(stored.at("Coins"), Value(25));
  EXPECT_FALSE(world.Device().pendingWrites->HasUnsavedProgress());
}

}  // namespace
}  // namespace zr
