#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/pointer_handlers.h"
#include "shop/theme.h"

namespace zr {

class DragTile;
class GameplayControllerNew;

// A slot of the tile-drag board that holds at most one tile: a guess slot, or
// the dead zone, which destroys whatever is dropped on it. The slot and its
// tile name each other; the tile keeps its link while it is dragged away so a
// swap can send the other tile back there.
class DropZone : public Component, public DropHandler {
 public:
  // Layout: a drop here destroys the dropped tile.
  bool isDeadZone = false;
  // The empty-slot picture, found in Setup.
  Handle<Image> socket;

  // Layout: a change here re-checks whether the guess is complete.
  void SetIsGuessZone(bool isGuessZone) { _isGuessZone = isGuessZone; }
  bool IsGuessZone() const { return _isGuessZone; }

  void Setup(GameplayControllerNew* gameplayController, const Theme& theme);

  // Plays "ui_click", puts `tile` on the slot and links the two, then tells
  // the board (insertion index, readiness).
  void ManuallySnapToMe(DragTile& tile);
  // Forgets the tile, which itself stays where it is.
  void ClearCurrentTile();
  void DestroyCurrentTile();
  DragTile* GetCurrentTile() const { return _currentTile.Get(); }
  void CheckReady();

  // A fresh or moved tile lands here (the dead zone destroys it). A filled
  // slot is covered by its tile, which takes the drop instead.
  void OnDrop(const PointerEventData& data) override;

 private:
  void SnapToMe(DragTile& tile);

  bool _isGuessZone = false;
  Handle<DragTile> _currentTile;
  Handle<GameplayControllerNew> _gameplayController;
};

}  // namespace zr
