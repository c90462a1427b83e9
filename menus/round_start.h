#pragma once

#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// Which play screen rounds open on: the tile-drag board ("TestGameScene"),
// as the daily and challenge screens do, or the keyboard grid board
// ("GameScene") for a developer who asked for it.
enum class Board { Tiles, Grid };

struct RoundRequest {
  RoundType type = RoundType::Daily;
  Difficulty difficulty = Difficulty::Medium;
  Board board = Board::Tiles;
};

// Prepares the round with CurrentRoundUtility (the daily word of the
// difficulty, or a challenge word) and moves to its board behind the loading
// cover. Needs CurrentRoundUtility and LoadingScreenController registered.
void StartRound(const RoundRequest& request);

}  // namespace zr
