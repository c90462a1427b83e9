#include "board_drag/tile_mover.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tweens.h"

namespace zr {

void TileMover::Awake() { _startPos = rectTransform().Position(); }

void TileMover::AddTiles(std::vector<Handle<DragTile>>& tiles) {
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
  TweenSequence flight;
  flight.Append(ScaleTo(rect, {LiftScale, LiftScale}, LiftSeconds))
      .Append(MoveTo(rect, row.Position(), TravelSeconds))
      .Join(ScaleTo(rect, row.Scale(), TravelSeconds));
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
  rectTransform().SetPosition(_startPos);
  rectTransform().SetScale(1);
}

}  // namespace zr
