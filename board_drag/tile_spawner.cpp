/*
 * Turns pointer events on a bank letter into new tiles or requests to the board. Setup caches the
 * letter, face and hit group that the handlers rely on. During a drag the spawner stays the target
 * of the events and forwards them through a handle to the tile it created, while a click goes
 * straight to the board.
 */
#include "board_drag/tile_spawner.h"

#include "board_drag/gameplay_controller_new.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_label.h"
#include "words/result_palette.h"

namespace zr {

void TileSpawner::Setup(Template<DragTile> dragTileTemplate, Handle<GameObject> tileArea,
                        Handle<Canvas> gameplayCanvas, GameplayControllerNew* gameplay) {
  // A missing component leaves an empty handle, which the later methods test for. With no label,
  // or an empty one, the letter becomes a space.
  _dragTileTemplate = std::move(dragTileTemplate);
  _tileArea = tileArea;
  _gameplayCanvas = gameplayCanvas;
  _gameplay = gameplay != nullptr ? MakeHandle(*gameplay) : Handle<GameplayControllerNew>();
  auto* image = gameObject().GetComponent<Image>();
  _tileImage = image != nullptr ? MakeHandle(*image) : Handle<Image>();
  auto* group = gameObject().GetComponent<HitGroup>();
  _canvasGroup = group != nullptr ? MakeHandle(*group) : Handle<HitGroup>();
  auto* label = gameObject().GetComponentInChildren<TextLabel>(true);
  _currentChar = label != nullptr && !label->Text().empty() ? label->Text().front() : ' ';
}

DragTile& TileSpawner::GetDragTileManually() {
  GameObject* area = _tileArea.Get();
  GameObject& parent = area != nullptr ? *area : gameObject();
  DragTile& tile = Instantiate(_dragTileTemplate, parent);
  tile.rectTransform().SetScale(1);
  // The world position is set once the tile has its parent, so the tile starts on the spawner
  // wherever the tile area lies.
  tile.rectTransform().SetWorldPosition(rectTransform().WorldPosition());
  tile.Setup(_currentChar, _gameplayCanvas, _gameplay.Get());
  return tile;
}

void TileSpawner::SetCorrectness(Correctness correctness) { RaiseLetterSource(*this, correctness); }

void TileSpawner::ChangeColorBasedOnCorrectness() {
  auto* image = _tileImage.Get();
  if (image == nullptr) return;
  auto* gameplay = _gameplay.Get();
  const bool colorVision = gameplay != nullptr && IsColorVision(gameplay->GamePreferences());
  // ResultColor may yield no colour, and the face then keeps the one it has.
  if (auto color = ResultColor(_currentCorrectness, colorVision)) image->SetColor(*color);
}

void TileSpawner::OnPointerClick(const PointerEventData&) {
  if (auto* gameplay = _gameplay.Get()) gameplay->InputLetter(*this);
}

void TileSpawner::OnBeginDrag(const PointerEventData& data) {
  // Leaving before the hit group is touched means a refused drag has nothing to undo.
  if (!_dragTileTemplate) return;
  if (auto* group = _canvasGroup.Get()) group->SetBlocksRaycasts(false);
  DragTile& tile = GetDragTileManually();
  _currentDragTile = MakeHandle(tile);
  tile.OnBeginDrag(data);
}

void TileSpawner::OnDrag(const PointerEventData& data) {
  if (auto* tile = _currentDragTile.Get()) tile->OnDrag(data);
}

void TileSpawner::OnEndDrag(const PointerEventData& data) {
  // The tile finishes its drag before raycasts come back and before the handle is cleared, so
  // CurrentDragTile still names it during its own OnEndDrag.
  if (auto* tile = _currentDragTile.Get()) tile->OnEndDrag(data);
  if (auto* group = _canvasGroup.Get()) group->SetBlocksRaycasts(true);
  _currentDragTile.Reset();
}

void TileSpawner::OnDrop(const PointerEventData& data) {
  if (auto* tile = DragTile::DraggedTileOf(data)) tile->DestroyTile();
}

}  // namespace zr
