#pragma once

#include <cstdint>
#include <string>

#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// The round being played, prepared by CurrentRoundUtility before the play
// scene loads. Plain data; never changed once built.
struct CurrentRoundInfo {
  std::string CurrentWord;  // upper case; 5 letters (Easy, Medium) or 6 (Hard)
  std::int32_t Guesses = 6;
  zr::Difficulty Difficulty = zr::Difficulty::Easy;
  zr::RoundType RoundType = zr::RoundType::Daily;
};

}  // namespace zr
