#pragma once

namespace zr {

// Seconds to wait before loading again after `retryAttempt` consecutive load
// failures (1 or more): 2, 4, 8, 16, 32, then 64 for every later failure.
double AdRetryDelaySeconds(int retryAttempt);

}  // namespace zr
