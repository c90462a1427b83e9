/*
 * Answers questions about themes from the catalogue the service holds. For the equipped theme the
 * account supplies an ID, and GetThemeByID turns it into a theme by scanning allThemes. The
 * asserts state what must be set up beforehand; when NDEBUG removes them, a missing account
 * service gives nullptr or false.
 */
#include "shop/theme_utility.h"

#include <cassert>

#include "accounts/account_utility.h"

namespace zr {

void ThemeUtility::Awake() {
  Instance = this;
  assert(CatalogueProblems(_catalogue).empty() && "The theme catalogue breaks its rules; see CatalogueProblems.");
}

void ThemeUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

const Theme* ThemeUtility::GetThemeByID(std::int32_t id) const {
  for (const Theme& theme : _catalogue.allThemes) {
    if (theme.id == id) return &theme;
  }
  return nullptr;
}

const Theme* ThemeUtility::GetPlayerCurrentTheme() const {
  assert(AccountUtility::Instance != nullptr && "The equipped theme is read from AccountUtility.");
  // The result is also nullptr when the account's theme ID is not in the catalogue.
  return AccountUtility::Instance != nullptr ? GetThemeByID(AccountUtility::Instance->GetThemeID()) : nullptr;
}

const std::vector<Theme>& ThemeUtility::GetThemesByRarity(ThemeRarity themeRarity) const {
  // Static because the method returns a reference, which must not refer to a local that ends with
  // the call.
  static const std::vector<Theme> kNone;
  switch (themeRarity) {
    case ThemeRarity::Basic:
      return _catalogue.orderedBasicThemes;
    case ThemeRarity::Rare:
      return _catalogue.orderedRareThemes;
    case ThemeRarity::Ultra:
      return _catalogue.orderedUltimateThemes;
  }
  return kNone;
}

bool ThemeUtility::OwnsThemeByID(std::int32_t id) const {
  assert(AccountUtility::Instance != nullptr && "Ownership is read from AccountUtility.");
  return AccountUtility::Instance != nullptr && AccountUtility::Instance->DoesPlayerOwnTheme(id);
}

int ThemeUtility::GetThemesTotal() const { return static_cast<int>(_catalogue.allThemes.size()); }

std::function<std::optional<std::int32_t>(std::int32_t)> ThemeUtility::CoinCostLookup() const {
  // Captures the service itself, not a copy of the catalogue. A free theme returns 0 and an
  // unknown ID nullopt, so a caller can tell them apart.
  return [this](std::int32_t themeID) -> std::optional<std::int32_t> {
    const Theme* theme = GetThemeByID(themeID);
    if (theme == nullptr) return std::nullopt;
    return theme->coinCost;
  };
}

}  // namespace zr
