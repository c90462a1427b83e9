#pragma once

#include <vector>

#include "board_drag/drag_tile.h"
#include "board_drag/guess_tile.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "shop/theme.h"
#include "common/difficulty.h"

namespace zr {

// One history row of the tile-drag board: empty sockets until it receives a
// scored guess from the tile mover, then that guess's tiles for the rest of
// the screen's life.
class PreviousGuessLocation : public Component {
 public:
  // Layout: 5 sockets for five-letter words, 6 for six-letter words, laid
  // out like the guess slots so a carried guess lands on them.
  std::vector<Handle<GuessTile>> normalGuessTiles;
  std::vector<Handle<GuessTile>> hardGuessTiles;
  // The socket list in use, chosen in Setup.
  std::vector<Handle<GuessTile>> guessTiles;

  // Shows the sockets of the difficulty's word length and hides the others.
  void Setup(const Theme& theme, Difficulty diff);
  // Takes the tiles in order under this row, each keeping its place on
  // screen and its own scale.
  void PassOffTiles(const std::vector<Handle<DragTile>>& tiles);
  // Repaints the row's tiles in the current palette; an empty row has none.
  void SwitchToColorVision();

  // The guess's tiles; empty until handed over.
  const std::vector<Handle<DragTile>>& CurrentTiles() const { return _currentTiles; }

 private:
  std::vector<Handle<DragTile>> _currentTiles;
};

}  // namespace zr
