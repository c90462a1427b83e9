#include "shop/multiplier_ad_utility.h"

#include "common/generic_utility.h"

namespace zr {

void MultiplierAdUtility::Awake() { Instance = this; }

void MultiplierAdUtility::OnDestroy() {
  RewardedAdUnit::OnDestroy();
  if (Instance == this) Instance = nullptr;
}

void MultiplierAdUtility::SetupAdAndPlay(std::function<void()> onSuccess) {
  Remember(std::move(onSuccess));
  if (!IsAdReady()) return;
  Show();
  // A bonus advert counts as an advert seen: the next interstitial waits.
  if (GenericUtility::Instance != nullptr) GenericUtility::Instance->SetAdWatchTime();
}

}  // namespace zr
