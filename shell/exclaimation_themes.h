#pragma once

#include "platform/preferences.h"
#include "shell/exclamation_point_utility.h"

namespace zr {

// The mark on the main menu's theme button: shown once whenever the
// catalogue holds more themes than "TOTAL_THEMES" says the player has been
// told about (so also on the very first main menu), which then stores the
// catalogue's total; hidden otherwise. A smaller catalogue never lowers the
// stored number.
class ExclaimationThemes : public ExclamationPointUtility {
 public:
  explicit ExclaimationThemes(Preferences& preferences) : _preferences(preferences) {}

  void CheckShouldShow() override;

 private:
  Preferences& _preferences;
};

}  // namespace zr
