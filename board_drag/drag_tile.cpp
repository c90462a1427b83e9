#include "board_drag/drag_tile.h"

#include "board_drag/drop_zone.h"
#include "board_drag/gameplay_controller_new.h"
#include "board_drag/tile_spawner.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "words/result_palette.h"

namespace zr {

void DragTile::Setup(char c, Handle<Canvas> currentCanvas, GameplayControllerNew* gameplay) {
  _gameplay = gameplay != nullptr ? MakeHandle(*gameplay) : Handle<GameplayControllerNew>();
  _canDrag = true;
  canvas = currentCanvas;
  GameObject* parent = gameObject().Parent();
  parentTrans = parent != nullptr ? parent->handle() : Handle<GameObject>();
  _currentDropZone.Reset();
  _currentChar = c;
  if (auto* label = letterLabel.Get()) label->SetText(std::string(1, c));
}

void DragTile::Reveal() {
  if (auto* animator = gameObject().GetComponent<Animator>()) {
    animator->SetTrigger("reveal");
  } else {
    SetColorBasedOffCorrectness();  // a tile without its animation still shows its score
  }
}

void DragTile::SetColorBasedOffCorrectness() {
  auto* image = backgroundImage.Get();
  if (image == nullptr) return;
  auto* gameplay = _gameplay.Get();
  const bool colorVision = gameplay != nullptr && IsColorVision(gameplay->GamePreferences());
  if (auto color = ResultColor(_currentCorrectness, colorVision)) image->SetColor(*color);
}

void DragTile::DestroyTile() { Destroy(gameObject()); }

void DragTile::SetCanDrag(bool canDrag) {
  _canDrag = canDrag;
  if (auto* group = canvasGroup.Get()) group->SetBlocksRaycasts(canDrag);
}

void DragTile::SetCurrentDropZone(DropZone* zone) {
  _currentDropZone = zone != nullptr ? MakeHandle(*zone) : Handle<DropZone>();
}

void DragTile::OnBeginDrag(const PointerEventData&) {
  if (!_canDrag) return;
  if (auto* group = canvasGroup.Get()) {
    group->SetAlpha(DraggedAlpha);
    group->SetBlocksRaycasts(false);
  }
  if (auto* parent = parentTrans.Get(); parent != nullptr && gameObject().Parent() == parent) {
    gameObject().SetAsLastSibling();
  }
  // The slot lets go, the tile remembers it: a swap sends the other tile there.
  if (auto* zone = _currentDropZone.Get(); zone != nullptr && zone->GetCurrentTile() == this) {
    zone->ClearCurrentTile();
  }
  if (auto* gameplay = _gameplay.Get()) gameplay->SetCurrentIndex();
}

void DragTile::OnDrag(const PointerEventData& data) {
  if (!_canDrag) return;
  const float factor = canvas ? canvas->ScaleFactor() : 1.0f;
  auto& rect = rectTransform();
  rect.SetPosition(rect.Position() + data.delta / factor);
}

void DragTile::OnEndDrag(const PointerEventData&) {
  if (!_canDrag || gameObject().IsPendingDestroy()) return;
  // The drop at this release has already placed the tile, or not. Asked
  // before the tile blocks touches again, so it does not find itself.
  const bool slotted = IsInItsSlot();
  const bool mayStay = slotted || CoversNothing();
  if (auto* group = canvasGroup.Get()) {
    group->SetAlpha(1);
    group->SetBlocksRaycasts(true);
  }
  if (!mayStay) {
    DestroyTile();
  } else if (!slotted) {
    _currentDropZone.Reset();  // a loose tile names no slot
  }
}

bool DragTile::IsInItsSlot() const {
  const DropZone* zone = _currentDropZone.Get();
  return zone != nullptr && zone->GetCurrentTile() == this;
}

bool DragTile::CoversNothing() const {
  const Rect rect = rectTransform().WorldRect();
  const Canvas* screen = Canvas::RootCanvasOf(gameObject());
  const Vec2 canvas = screen != nullptr ? screen->rectTransform().Size() : Canvas::ReferenceSize;
  const Vec2 low = rect.center - rect.size / 2;
  const Vec2 high = rect.center + rect.size / 2;
  if (low.x < 0 || low.y < 0 || high.x > canvas.x || high.y > canvas.y) return false;
  // A 3 x 3 grid over the tile: no control of the board is small enough to
  // hide between its points.
  const float scale = Canvas::ScaleFactorOf(gameObject());
  for (float fx : {0.0f, 0.5f, 1.0f}) {
    for (float fy : {0.0f, 0.5f, 1.0f}) {
      const Vec2 point = low + Vec2{fx * rect.size.x, fy * rect.size.y};
      if (engine().Events().Raycast(point * scale) != nullptr) return false;
    }
  }
  return true;
}

void DragTile::OnDrop(const PointerEventData& data) {
  if (!_canDrag) return;
  DragTile* dragged = DraggedTileOf(data);
  if (dragged == nullptr || dragged == this) return;
  DropZone* mySlot = _currentDropZone.Get();
  if (mySlot == nullptr || mySlot->GetCurrentTile() != this) {
    // A loose tile has no slot to give: the drop goes the way of one on the
    // dead zone, and the loose tile stays for the player to place.
    dragged->DestroyTile();
    return;
  }
  DropZone* draggedFrom = dragged->CurrentDropZone();
  mySlot->ManuallySnapToMe(*dragged);
  if (draggedFrom != nullptr && draggedFrom != mySlot) {
    draggedFrom->ManuallySnapToMe(*this);
  } else {
    _currentDropZone.Reset();
    DestroyTile();
  }
}

DragTile* DragTile::DraggedTileOf(const PointerEventData& data) {
  if (data.pointerDrag == nullptr) return nullptr;
  DragTile* tile = nullptr;
  if (auto* spawner = data.pointerDrag->GetComponent<TileSpawner>()) {
    tile = spawner->CurrentDragTile();
  } else {
    tile = data.pointerDrag->GetComponent<DragTile>();
  }
  return tile != nullptr && tile->CanDrag() && !tile->gameObject().IsPendingDestroy() ? tile : nullptr;
}

}  // namespace zr
