#pragma once

#include "board_drag/drag_tile.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/object_template.h"
#include "platform/engine/pointer_handlers.h"
#include "common/correctness.h"
#include "words/letter_source_set.h"

namespace zr {

class GameplayControllerNew;

// A fixed letter of the bank. It never moves and never runs out: a tap asks
// the board to place its letter, a drag pulls a fresh tile out of it, and a
// tile dropped on it is thrown away. Remembers the best result of its letter
// in the round.
class TileSpawner : public Component,
                    public PointerClickHandler,
                    public BeginDragHandler,
                    public DragHandler,
                    public EndDragHandler,
                    public DropHandler,
                    public LetterSource {
 public:
  // Takes its letter from the first character of its child label, its face
  // and hit group from its own object.
  void Setup(Template<DragTile> dragTileTemplate, Handle<GameObject> tileArea, Handle<Canvas> gameplayCanvas,
             GameplayControllerNew* gameplay);

  // A new tile of this letter under the tile area, at scale 1 on the
  // spawner, set up for the board. Needs Setup first.
  DragTile& GetDragTileManually();
  // Stores `correctness` unless the spawner already holds `Correct`.
  void SetCorrectness(Correctness correctness);
  void ChangeColorBasedOnCorrectness();
  char GetTileLetter() const { return _currentChar; }
  Correctness GetCorrectness() const { return _currentCorrectness; }
  DragTile* CurrentDragTile() const { return _currentDragTile.Get(); }

  // LetterSource
  char SourceLetter() const override { return _currentChar; }
  Correctness HeldCorrectness() const override { return _currentCorrectness; }
  void HoldCorrectness(Correctness correctness) override { _currentCorrectness = correctness; }

  void OnPointerClick(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnDrop(const PointerEventData& data) override;

 private:
  Handle<Image> _tileImage;
  Handle<HitGroup> _canvasGroup;
  Template<DragTile> _dragTileTemplate;
  char _currentChar = ' ';
  Handle<GameObject> _tileArea;
  Handle<Canvas> _gameplayCanvas;
  Handle<DragTile> _currentDragTile;
  Correctness _currentCorrectness = Correctness::None;
  Handle<GameplayControllerNew> _gameplay;
};

}  // namespace zr
