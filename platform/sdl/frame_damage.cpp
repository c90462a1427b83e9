#include "platform/sdl/frame_damage.h"

#include <cstdint>
#include <limits>

namespace zr {

namespace {

// Joined rectangles may cover this much more than the two apart, plus a
// small fixed allowance: each rectangle costs a pass over the tree.
constexpr std::int64_t kSlackPercent = 30;
constexpr std::int64_t kSlackPixels = 48 * 48;
// Past this share of the frame, the whole frame is drawn.
constexpr std::int64_t kWholeFramePercent = 60;
// Added rectangles are joined early once this many wait.
constexpr std::size_t kJoinAt = 64;

std::int64_t Area(const SDL_Rect& rect) { return static_cast<std::int64_t>(rect.w) * rect.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both{};
  SDL_UnionRect(&a, &b, &both);
  return both;
}

// How many pixels joining the two would draw that drawing them apart would not.
std::int64_t JoinCost(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
  return JoinCost(a, b) * 100 <= (Area(a) + Area(b)) * kSlackPercent + kSlackPixels * 100;
}

}  // namespace

void FrameDamage::Reset(int width, int height) {
  _frame = {0, 0, width, height};
  _rects.clear();
  _joined = true;
}

void FrameDamage::Add(const SDL_Rect& rect) {
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&rect, &_frame, &inside)) return;
  _rects.push_back(inside);
  _joined = false;
  if (_rects.size() >= kJoinAt) JoinOverlapping();
}

const std::vector<SDL_Rect>& FrameDamage::Rects() {
  if (_joined) return _rects;
  JoinOverlapping();
  while (_rects.size() > static_cast<std::size_t>(MaxRects)) JoinCheapestPair();
  std::int64_t covered = 0;
  for (const SDL_Rect& rect : _rects) covered += Area(rect);
  if (covered * 100 >= Area(_frame) * kWholeFramePercent) _rects.assign(1, _frame);
  _joined = true;
  return _rects;
}

void FrameDamage::JoinOverlapping() {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < _rects.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < _rects.size(); ++j) {
        if (!WorthJoining(_rects[i], _rects[j])) continue;
        _rects[i] = Union(_rects[i], _rects[j]);
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
}

void FrameDamage::JoinCheapestPair() {
  std::size_t bestI = 0, bestJ = 1;
  std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < _rects.size(); ++i) {
    for (std::size_t j = i + 1; j < _rects.size(); ++j) {
      std::int64_t cost = JoinCost(_rects[i], _rects[j]);
      if (cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
    }
  }
  _rects[bestI] = Union(_rects[bestI], _rects[bestJ]);
  _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

}  // namespace zr
