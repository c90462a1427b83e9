/*
 * Carries a scored guess to its history row. AddTiles puts the tiles under the mover, MoveTiles
 * lifts, flies and scales the mover itself, and HandOverTiles passes the tiles on and returns the
 * mover to the place noted in Awake.
 */
#include "board_drag/tile_mover.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tweens.h"

namespace zr {

void TileMover::Awake() { _startPos = rectTransform().AnchoredPosition(); }

void TileMover::AddTiles(std::vector<Handle<DragTile>>& tiles) {
  // Keeps a pointer to the caller's list, not a copy: the list must stay alive and unchanged until
  // the hand-over empties it.
  _currentDragTiles = &tiles;
  for (const auto& handle : tiles) {
    auto* tile = handle.Get();
    if (tile == nullptr) continue;
    tile->gameObject().SetParent(&gameObject(), true);
    tile->rectTransform().SetScale(1);
    tile->SetCanDrag(false);
  }
}

void TileMover::MoveTiles(PreviousGuessLocation& previousGuess) {
  _currentPreviousGuess = MakeHandle(previousGuess);
  auto& rect = rectTransform();
  const auto& row = previousGuess.rectTransform();
  const GameObject* parent = gameObject().Parent();
  const Vec2 parentScale = parent != nullptr ? parent->rectTransform().WorldScale() : Vec2{1, 1};
  const Vec2 target = RectTransform::LocalPositionFor(row.WorldPosition(), parent);
  TweenSequence flight;
  flight.Append(ScaleTo(rect, {LiftScale, LiftScale}, LiftSeconds))
      .Append(MoveTo(rect, target, TravelSeconds))
      .Join(ScaleTo(rect, row.WorldScale() / parentScale, TravelSeconds));
  auto self = MakeHandle(*this);
  flight.OnComplete([self] {
    if (auto* mover = self.Get()) mover->HandOverTiles();
  });
  engine().Tweens().Play(std::move(flight));
}

void TileMover::HandOverTiles() {
  if (_currentDragTiles != nullptr) {
    if (auto* row = _currentPreviousGuess.Get()) row->PassOffTiles(*_currentDragTiles);
    _currentDragTiles->clear();
  }
  _currentDragTiles = nullptr;
  _currentPreviousGuess.Reset();
  // Only after the tiles have left may the mover jump back, or they would go with it. The reset
  // readies it for the next guess.
  rectTransform().SetAnchoredPosition(_startPos);
  rectTransform().SetScale(1);
}

}  // namespace zr
