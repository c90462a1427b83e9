/*
 * Holds one tile per slot and reports changes to the board. Drops and typed letters both end in
 * SnapToMe, which links slot and tile before the board recounts, while clearing or destroying a
 * tile asks for the readiness check alone.
 */
#include "board_drag/drop_zone.h"

#include "board_drag/drag_tile.h"
#include "board_drag/gameplay_controller_new.h"
#include "round/board_sounds.h"
#include "platform/engine/game_object.h"

namespace zr {

void DropZone::Setup(GameplayControllerNew* gameplayController, const Theme& theme) {
  socket = Handle<Image>();
  if (auto* image = gameObject().GetComponentInChildren<Image>(true)) {
    socket = MakeHandle(*image);
    image->SetSprite(theme.tileSocket);
  }
  _gameplayController =
      gameplayController != nullptr ? MakeHandle(*gameplayController) : Handle<GameplayControllerNew>();
}

void DropZone::ManuallySnapToMe(DragTile& tile) {
  PlayBoardSound(BoardSounds::UiClick);
  SnapToMe(tile);
}

void DropZone::SnapToMe(DragTile& tile) {
  tile.rectTransform().SetWorldPosition(rectTransform().WorldPosition());
  _currentTile = MakeHandle(tile);
  tile.SetCurrentDropZone(this);
  // Must follow the two links above, because the board finds its insertion index by asking the
  // slots for their tiles.
  if (auto* gameplay = _gameplayController.Get()) gameplay->SetCurrentIndex();
  CheckReady();
}

void DropZone::ClearCurrentTile() {
  _currentTile.Reset();
  CheckReady();
}

void DropZone::DestroyCurrentTile() {
  if (auto* tile = _currentTile.Get()) tile->DestroyTile();
  // Emptied by hand so that CheckReady already sees a free slot, whenever the tile object itself
  // goes away.
  _currentTile.Reset();
  CheckReady();
}

void DropZone::CheckReady() {
  if (!_isGuessZone) return;
  if (auto* gameplay = _gameplayController.Get()) gameplay->CheckIfReadyToSubmit();
}

void DropZone::OnDrop(const PointerEventData& data) {
  DragTile* tile = DragTile::DraggedTileOf(data);
  if (tile == nullptr) return;
  if (isDeadZone) {
    tile->DestroyTile();
    return;
  }
  // A slot that still holds a tile is covered by it; should a drop reach it
  // anyway, the tile there is not silently lost.
  if (auto* standing = _currentTile.Get(); standing != nullptr && standing != tile) {
    standing->OnDrop(data);
    return;
  }
  ManuallySnapToMe(*tile);
}

}  // namespace zr
