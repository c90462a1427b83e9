#pragma once

#include "shell/exclamation_point_utility.h"

namespace zr {

// The mark on the main menu's coins button: shown exactly when the daily
// allowance of coin adverts is due for renewal (CoinAdUtility::HasBeenADay).
// Checking does not renew it; opening the coins menu does.
class ExclaimationCoins : public ExclamationPointUtility {
 public:
  void CheckShouldShow() override;
};

}  // namespace zr
