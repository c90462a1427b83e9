#pragma once

#include <functional>
#include <vector>

namespace zr {

class CoinAdUtility;
class InterstitialAdUtility;
class MultiplierAdUtility;

// What GenericUtility runs once the mediation service has started: the
// interstitial, multiplier and coin advert services initialise, in that
// order. Each service must outlive the GenericUtility that runs these.
std::vector<std::function<void()>> AdvertServiceStarts(InterstitialAdUtility& interstitial,
                                                       MultiplierAdUtility& multiplier, CoinAdUtility& coinAds);

}  // namespace zr
