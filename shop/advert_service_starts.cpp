/*
 * Wraps the three advert initialisers as callables for later; building the list initialises
 * nothing.
 */
#include "shop/advert_service_starts.h"

#include "shop/coin_ad_utility.h"
#include "shop/interstitial_ad_utility.h"
#include "shop/multiplier_ad_utility.h"

namespace zr {

std::vector<std::function<void()>> AdvertServiceStarts(InterstitialAdUtility& interstitial,
                                                       MultiplierAdUtility& multiplier, CoinAdUtility& coinAds) {
  // The lambdas hold references, so copies of the list still act on the same three services.
  return {[&interstitial] { interstitial.InitializeInterstitialAds(); },
          [&multiplier] { multiplier.InitializeRewardedAds(); }, [&coinAds] { coinAds.InitializeRewardedAds(); }};
}

}  // namespace zr
