#pragma once

namespace zr {

// Easy and Medium use five-letter words (Easy adds a free letter); Hard uses
// six-letter words. The numeric values are stored in records and documents.
enum class Difficulty {
  Easy = 0,
  Medium = 1,
  Hard = 2,
};

}  // namespace zr
