#pragma once

namespace zr {

// A daily round (one word per difficulty and local date) or one word of a
// challenge run. The numeric values are stored in records.
enum class RoundType {
  Daily = 0,
  Challenge = 1,
};

}  // namespace zr
