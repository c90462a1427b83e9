#pragma once

#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/pointer_handlers.h"
#include "platform/engine/text_label.h"
#include "common/correctness.h"
#include "words/guess_scoring.h"

namespace zr {

class DropZone;
class GameplayControllerNew;

// One movable letter tile of the tile-drag board. A spawner creates it; it
// moves between guess slots by drag and drop until its guess is accepted,
// then it is fixed (SetCanDrag(false)) and handed to the history.
//
// The layout (the tile template) sets the references; Setup gives it its
// letter and board. Every drag step and every drop onto the tile is ignored
// while the tile cannot be dragged.
class DragTile : public Component,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler,
                 public ScoredTile {
 public:
  static constexpr float DraggedAlpha = 0.6f;

  Handle<HitGroup> canvasGroup;
  Handle<TextLabel> letterLabel;
  Handle<Image> backgroundImage;
  Handle<GameObject> frontOfTile;
  Handle<Image> backOfTile;
  Handle<Canvas> canvas;
  Handle<GameObject> parentTrans;

  void Setup(char c, Handle<Canvas> currentCanvas, GameplayControllerNew* gameplay);

  // Fires the "reveal" animation; it ends with SetColorBasedOffCorrectness.
  void Reveal();
  // Paints the tile's face by its score, in the palette the player chose;
  // `None` leaves it as it is.
  void SetColorBasedOffCorrectness();
  void DestroyTile();

  bool CanDrag() const { return _canDrag; }
  // A fixed tile also stops taking pointer hits, so a drop over it reaches
  // whatever lies beneath (the dead zone).
  void SetCanDrag(bool canDrag);
  DropZone* CurrentDropZone() const { return _currentDropZone.Get(); }
  void SetCurrentDropZone(DropZone* zone);
  char GetTileLetter() const { return _currentChar; }

  // ScoredTile
  char Letter() const override { return _currentChar; }
  Correctness GetCorrectness() const override { return _currentCorrectness; }
  void SetCorrectness(Correctness correctness) override { _currentCorrectness = correctness; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  // Full opacity again, and the tile takes touches again. A tile the drop of
  // this release left in no slot is destroyed unless it lies wholly on the
  // canvas over nothing that takes a touch: while the row has a gap the dead
  // zone covers the board, so it always goes; beside a full row it may wait
  // on a bare spot, but never over a control, a slot or another tile.
  void OnEndDrag(const PointerEventData& data) override;
  // Another tile dropped here takes this tile's slot; this tile goes to the
  // dragged tile's old slot, or is destroyed when the dragged tile is fresh
  // from a spawner. A loose tile (let go beside a full row, in no slot) has
  // nothing to swap: the dropped tile is thrown away instead.
  void OnDrop(const PointerEventData& data) override;

  // The tile a drag carries: a spawner's fresh tile, or the dragged tile
  // itself. Only a tile that may still be dragged counts; nullptr otherwise.
  static DragTile* DraggedTileOf(const PointerEventData& data);

 private:
  bool IsInItsSlot() const;
  bool CoversNothing() const;

  bool _canDrag = false;
  Handle<DropZone> _currentDropZone;
  Handle<GameplayControllerNew> _gameplay;
  char _currentChar = ' ';
  Correctness _currentCorrectness = Correctness::None;
};

}  // namespace zr
