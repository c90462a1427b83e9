#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace zr {

// The root of a drawn screen. A canvas on a top-level object makes that
// object the whole screen: its size is the engine's CanvasSize (the 1080 x
// 1920 reference canvas, grown on the axis where the window is longer than
// 9:16) and its top-left corner is the world origin. It follows the canvas
// size from then on (Engine::SetCanvasSize). Screens anchor their parts to
// its edges (rect_transform.h), so a taller or wider window gives them room
// instead of bars. The backend sets ScaleFactor to screen pixels per canvas
// unit; the event system divides pointer positions by it, and drag handlers
// divide pointer movement by it to move objects in canvas units. Top-level
// canvases draw and take hits in SortingOrder (higher above lower; ties by
// creation).
class Canvas : public Component {
 public:
  static constexpr Vec2 ReferenceSize{1080, 1920};

  void Awake() override;
  // Takes the engine's canvas size (a top-level canvas only).
  void FollowScreen();

  float ScaleFactor() const { return _scaleFactor; }
  // Non-positive factors are refused (they would divide by zero); 1 is kept.
  void SetScaleFactor(float factor);
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);

  // The canvas on `object`'s top-level ancestor, or nullptr.
  static const Canvas* RootCanvasOf(const GameObject& object);
  // Screen pixels per canvas unit for `object`: its root canvas's factor, or 1.
  static float ScaleFactorOf(const GameObject& object);
  static int SortingOrderOf(const GameObject& root);

 private:
  float _scaleFactor = 1;
  int _sortingOrder = 0;
};

}  // namespace zr
