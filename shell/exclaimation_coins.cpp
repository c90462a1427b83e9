/*
 * Sets the badge from the advert service's daily check; without that service it is hidden.
 */
#include "shell/exclaimation_coins.h"

#include "shop/coin_ad_utility.h"

namespace zr {

void ExclaimationCoins::CheckShouldShow() {
  ManualOverrideShow(CoinAdUtility::Instance != nullptr && CoinAdUtility::Instance->HasBeenADay());
}

}  // namespace zr
