/*
 * Checks the shipped theme catalogue against rules on price, images and text contrast, shows that
 * CatalogueProblems reports deliberately damaged copies, and then tests ThemeUtility on a
 * simulated device. The catalogue tests call DefaultThemeCatalogue directly and need no engine or
 * store. The service tests each get a fresh ServiceWorld on the memory store, and the lookup test
 * uses the same shipped catalogue as its expected answer. The ownership test signs up an account
 * first, since it expects the equipped and owned themes to follow that account.
 */
#include "shop/theme_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "shop/theme_catalogue.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

// --- the catalogue as shipped -----------------------------------------------------

double Luminance(Color c) {
  // Undoes the sRGB curve for one channel, which is linear near black and a power above that. Byte
  // 10 gives 0.0392 and takes the division; byte 11 gives 0.0431 and takes the power.
  auto channel = [](std::uint8_t byte) {
    double v = byte / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b) {
  // The 0.05 keeps the divisor above zero for pure black: white against black is 1.05 / 0.05 = 21,
  // whichever of the two comes first.
  double la = Luminance(a) + 0.05;
  double lb = Luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

TEST(ThemeCatalogueTest, TheShippedCatalogueKeepsEveryRule) {
  const ThemeCatalogue catalogue = DefaultThemeCatalogue();
  EXPECT_THAT(CatalogueProblems(catalogue), IsEmpty());
  EXPECT_GE(catalogue.orderedBasicThemes.size(), 2u);
  EXPECT_GE(catalogue.orderedRareThemes.size(), 2u);
  EXPECT_GE(catalogue.orderedUltimateThemes.size(), 2u);

  const Theme& classic = catalogue.orderedBasicThemes.front();
  EXPECT_EQ(classic.id, 1);
  EXPECT_EQ(classic.displayName, "Classic");
  EXPECT_EQ(classic.coinCost, 0);
}

TEST(ThemeCatalogueTest, PricesSitInTheBandOfTheirRarity) {
  struct Band {
    ThemeRarity rarity;
    int low;
    int high;
  };
  const Band bands[] = {{ThemeRarity::Basic, 150, 300}, {ThemeRarity::Rare, 600, 900}, {ThemeRarity::Ultra, 1500, 2500}};
  for (const Theme& theme : DefaultThemeCatalogue().allThemes) {
    if (theme.id == 1) continue;  // owned by everyone, free
    for (const Band& band : bands) {
      if (band.rarity != theme.rarity) continue;
      EXPECT_TRUE(theme.coinCost >= band.low && theme.coinCost <= band.high)
          << theme.displayName << ": expected " << band.low << "-" << band.high << ", got " << theme.coinCost;
    }
  }
}

TEST(ThemeCatalogueTest, EveryThemeNamesItsOwnImagesAndHasReadableTiles) {
  // Kept across all themes, so an image shared by two themes fails just like one used twice within
  // a theme.
  std::set<std::string> seen;
  for (const Theme& theme : DefaultThemeCatalogue().allThemes) {
    SCOPED_TRACE(theme.displayName);
    for (const std::string* image : {&theme.icon, &theme.backgroundTemplate, &theme.tileBack, &theme.tileSocket,
                                     &theme.tileContiner, &theme.tileFront}) {
      // A backward search from position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(image->rfind("themes/", 0), 0u) << *image;
      EXPECT_TRUE(seen.insert(*image).second) << *image << " is used twice";
    }
    EXPECT_FALSE(theme.PreviewOrBackground().empty());
    // Letters on an unscored tile must stay legible (WCAG AA for text).
    EXPECT_GE(Contrast(theme.palette.text, theme.palette.tileFace), 4.5);
  }
}

// --- the rules a catalogue is checked against --------------------------------------

TEST(ThemeCatalogueTest, BrokenCataloguesAreReported) {
  struct Case {
    const char* what;
    std::function<void(ThemeCatalogue&)> breakIt;
  };
  const Case cases[] = {
      {"no theme 1", [](ThemeCatalogue& c) {
         // Theme 1 is expected first in both lists. It is taken out of both, so that the lists
         // still agree and its absence is what gets reported.
         c.allThemes.erase(c.allThemes.begin());
         c.orderedBasicThemes.erase(c.orderedBasicThemes.begin());
       }},
      {"theme 1 costs coins", [](ThemeCatalogue& c) {
         c.allThemes[0].coinCost = 10;
         c.orderedBasicThemes[0].coinCost = 10;
       }},
      {"an ID used twice", [](ThemeCatalogue& c) {
         c.allThemes.push_back(c.allThemes[1]);
         c.orderedBasicThemes.push_back(c.allThemes[1]);
       }},
      {"an ID that is not positive", [](ThemeCatalogue& c) {
         Theme zero = c.allThemes[1];
         zero.id = 0;
         c.allThemes.push_back(zero);
         c.orderedBasicThemes.push_back(zero);
       }},
      {"an empty rarity", [](ThemeCatalogue& c) {
         std::erase_if(c.allThemes, [](const Theme& t) { return t.rarity == ThemeRarity::Ultra; });
         c.orderedUltimateThemes.clear();
       }},
      {"a theme in no list", [](ThemeCatalogue& c) { c.orderedRareThemes.pop_back(); }},
      {"a theme in the list of another rarity", [](ThemeCatalogue& c) {
         // The copy comes before the pop, which destroys the element back() refers to. The theme
         // is still listed once, only under the wrong rarity.
         c.orderedUltimateThemes.push_back(c.orderedRareThemes.back());
         c.orderedRareThemes.pop_back();
       }},
  };
  for (const Case& c : cases) {
    // A fresh catalogue for each case, so damage from an earlier one cannot stand in for a rule
    // that went unreported.
    ThemeCatalogue catalogue = DefaultThemeCatalogue();
    c.breakIt(catalogue);
    EXPECT_THAT(CatalogueProblems(catalogue), Not(IsEmpty())) << c.what << " went unreported";
  }
}

// --- the service ------------------------------------------------------------------

class ThemeUtilityTest : public ::testing::Test {
 protected:
  // Inside zr the plain name testing means zr::testing, hence the leading colons for gtest's own.
  // The world is declared first because themes is bound to a service it creates.
  testing::ServiceWorld world{testing::StoreKind::Memory};
  ThemeUtility& themes = *world.Device().themes;
};

TEST_F(ThemeUtilityTest, LooksThemesUpByIdAndListsThemByRarity) {
  const ThemeCatalogue catalogue = DefaultThemeCatalogue();
  EXPECT_EQ(themes.GetThemesTotal(), static_cast<int>(catalogue.allThemes.size()));
  for (const Theme& theme : catalogue.allThemes) {
    const Theme* found = themes.GetThemeByID(theme.id);
    ASSERT_NE(found, nullptr) << "theme " << theme.id;
    EXPECT_EQ(found->displayName, theme.displayName);
  }
  for (int missing : {0, -1, 9999}) EXPECT_EQ(themes.GetThemeByID(missing), nullptr) << "theme " << missing;

  // Comparing ID lists checks the order as well as the membership of each rarity.
  const auto ids = [](const std::vector<Theme>& list) {
    std::vector<int> out;
    for (const Theme& theme : list) out.push_back(theme.id);
    return out;
  };
  EXPECT_EQ(ids(themes.GetThemesByRarity(ThemeRarity::Basic)), ids(catalogue.orderedBasicThemes));
  EXPECT_EQ(ids(themes.GetThemesByRarity(ThemeRarity::Rare)), ids(catalogue.orderedRareThemes));
  EXPECT_EQ(ids(themes.GetThemesByRarity(ThemeRarity::Ultra)), ids(catalogue.orderedUltimateThemes));
  EXPECT_THAT(themes.GetThemesByRarity(static_cast<ThemeRarity>(3)), IsEmpty());
  EXPECT_THAT(themes.GetThemesByRarity(static_cast<ThemeRarity>(-1)), IsEmpty());
}

TEST_F(ThemeUtilityTest, ThePlayersThemeAndOwnershipComeFromTheAccount) {
  world.SignUp(world.Device(), "Painter");
  ASSERT_NE(themes.GetPlayerCurrentTheme(), nullptr);
  EXPECT_EQ(themes.GetPlayerCurrentTheme()->id, 1);
  EXPECT_TRUE(themes.OwnsThemeByID(1));
  EXPECT_FALSE(themes.OwnsThemeByID(2));

  AccountUtility& accounts = *world.Device().accounts;
  // The gift covers the whole price, so the purchase does not rest on a new account's starting
  // balance. No frame is stepped afterwards, so the new theme must show at once.
  accounts.GiveCoins(themes.GetThemeByID(2)->coinCost);
  accounts.PurchaseAndEquipTheme(2);
  EXPECT_EQ(themes.GetPlayerCurrentTheme()->id, 2);
  EXPECT_TRUE(themes.OwnsThemeByID(2));
}

}  // namespace
}  // namespace zr
