#pragma once

#include <vector>

#include "board_drag/drag_tile.h"
#include "board_drag/previous_guess_location.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/vec2.h"

namespace zr {

// The carrier that flies an accepted guess from the guess row to its history
// row: the flight moves it onto the row's place and scale on screen, wherever
// the row hangs, and the tiles, its children, follow.
class TileMover : public Component {
 public:
  static constexpr float LiftScale = 1.2f;
  static constexpr double LiftSeconds = 1.0;
  static constexpr double TravelSeconds = 1.0;

  // Takes the resting position: where the layout pinned it.
  void Awake() override;

  // Carries the caller's own list: the tiles go under the carrier, keeping
  // their place on screen, at scale 1, and can no longer be dragged. The
  // hand-over empties that same list.
  void AddTiles(std::vector<Handle<DragTile>>& tiles);
  // Lifts the carrier to 1.2 over 1 s, then moves and scales it onto the row
  // (as the row stands when the flight starts) over 1 s, then hands the
  // tiles over.
  void MoveTiles(PreviousGuessLocation& previousGuess);
  // The row takes the tiles; the carrier goes back to rest at scale 1.
  void HandOverTiles();

  // The resting place as pinned: an anchored position (rect_transform.h), so
  // the carrier rests by the guess row however the canvas has grown since.
  Vec2 StartPosition() const { return _startPos; }
  bool IsCarrying() const { return _currentDragTiles != nullptr && !_currentDragTiles->empty(); }

 private:
  Vec2 _startPos;
  Handle<PreviousGuessLocation> _currentPreviousGuess;
  std::vector<Handle<DragTile>>* _currentDragTiles = nullptr;
};

}  // namespace zr
