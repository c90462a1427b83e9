/*
 * Compares the catalogue's size with the stored one: with 5 stored and 7 themes it stores 7 and
 * shows the mark, so the next check hides it.
 */
#include "shell/exclaimation_themes.h"

#include "common/preference_keys.h"
#include "shop/theme_utility.h"

namespace zr {

void ExclaimationThemes::CheckShouldShow() {
  const int total = ThemeUtility::Instance != nullptr ? ThemeUtility::Instance->GetThemesTotal() : 0;
  if (ReadPref(_preferences, PrefKeys::TotalThemes) < total) {
    WritePref(_preferences, PrefKeys::TotalThemes, total);
    ManualOverrideShow(true);
  } else {
    ManualOverrideShow(false);
  }
}

}  // namespace zr
