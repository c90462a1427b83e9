#pragma once

#include <SDL.h>

#include <vector>

namespace zr {

// The parts of the frame that must be drawn again, as a few rectangles of
// drawable pixels. Rectangles that overlap, or lie so close that one
// rectangle around both costs little more, become one; past a handful the
// cheapest pair to join is joined, and once they cover most of the screen
// the whole screen is taken (one pass over the tree instead of several).
class FrameDamage {
 public:
  static constexpr int MaxRects = 8;

  // A frame of that many drawable pixels; forgets what was added.
  void Reset(int width, int height);
  // Clipped to the frame; empty rectangles are ignored.
  void Add(const SDL_Rect& rect);
  void AddWholeFrame() { Add(_frame); }
  bool Empty() const { return _rects.empty(); }
  // The rectangles to draw, joined as described above. Two may still
  // overlap where joining them would have cost more; drawing a pixel twice
  // gives it the same colour.
  const std::vector<SDL_Rect>& Rects();

 private:
  void JoinOverlapping();
  void JoinCheapestPair();

  SDL_Rect _frame{0, 0, 0, 0};
  std::vector<SDL_Rect> _rects;
  bool _joined = true;
};

}  // namespace zr
