#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "shop/theme.h"
#include "shop/theme_catalogue.h"

namespace zr {

// The theme catalogue service: every theme and the three shop lists, fixed
// when it is built. Ownership and the equipped theme belong to the account;
// the two player questions are asked of AccountUtility::Instance.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). Awake asserts that the catalogue is valid (CatalogueProblems).
class ThemeUtility : public Component {
 public:
  static inline ThemeUtility* Instance = nullptr;

  explicit ThemeUtility(ThemeCatalogue catalogue = DefaultThemeCatalogue()) : _catalogue(std::move(catalogue)) {}

  void Awake() override;
  void OnDestroy() override;

  // The first theme with that ID; nullptr when the catalogue has none. The
  // pointer stays valid for the life of this service.
  const Theme* GetThemeByID(std::int32_t id) const;
  // The equipped theme of the signed-in player.
  const Theme* GetPlayerCurrentTheme() const;
  // The shop list of a rarity, the catalogue's own (read-only); an empty list
  // for a value outside the three.
  const std::vector<Theme>& GetThemesByRarity(ThemeRarity themeRarity) const;
  bool OwnsThemeByID(std::int32_t id) const;
  int GetThemesTotal() const;

  // A theme's coin cost by ID (nullopt outside the catalogue), for the
  // account service's purchases. Valid for the life of this service.
  std::function<std::optional<std::int32_t>(std::int32_t themeID)> CoinCostLookup() const;

  const std::vector<Theme>& allThemes() const { return _catalogue.allThemes; }

 private:
  ThemeCatalogue _catalogue;
};

}  // namespace zr
