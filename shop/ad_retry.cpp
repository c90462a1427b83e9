/*
 * Doubles the wait with each failure: attempt 3 gives 8 seconds.
 */
#include "shop/ad_retry.h"

#include <algorithm>

namespace zr {

double AdRetryDelaySeconds(int retryAttempt) {
  // The clamp bounds the shift: attempt 9 gives 64, a negative one gives 1.
  const int exponent = std::clamp(retryAttempt, 0, 6);
  return static_cast<double>(1 << exponent);
}

}  // namespace zr
