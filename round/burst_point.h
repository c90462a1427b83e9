#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/rect_transform.h"

namespace zr {

// Keeps a board's `explosionPosition` on the centre of the object it sits on
// (the guess row, the row area), so the win and coin particles burst there
// however the window has changed since the board was built.
template <class Board>
class BurstPoint : public Component {
 public:
  explicit BurstPoint(Handle<Board> board) : _board(board) {}

  void Awake() override { Follow(); }
  void LateUpdate() override { Follow(); }

 private:
  void Follow() {
    if (Board* board = _board.Get()) board->explosionPosition = rectTransform().WorldPosition();
  }

  Handle<Board> _board;
};

}  // namespace zr
