/*
 * Sizes a top-level canvas to the engine's canvas and answers which scale and order apply to an
 * object. RootCanvasOf looks only at the topmost ancestor, so a canvas further down does not
 * affect ScaleFactorOf.
 */
#include "platform/engine/canvas.h"

#include <cassert>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zr {

void Canvas::Awake() { FollowScreen(); }

void Canvas::FollowScreen() {
  if (gameObject().Parent() != nullptr) return;
  const Vec2 size = engine().CanvasSize();
  rectTransform().SetSize(size);
  // For 1080 x 1920 this gives 540, 960, which puts the top-left corner on the world origin.
  rectTransform().SetPosition(size / 2);
}

void Canvas::SetScaleFactor(float factor) {
  assert(factor > 0 && "A canvas scale factor must be positive.");
  // Where asserts are compiled out, a refused factor leaves the previous one in force.
  if (factor > 0) _scaleFactor = factor;
}

void Canvas::SetSortingOrder(int order) {
  if (order == _sortingOrder) return;
  _sortingOrder = order;
  gameObject().MarkOrderChanged();
}

const Canvas* Canvas::RootCanvasOf(const GameObject& object) {
  const GameObject* root = &object;
  while (root->Parent() != nullptr) root = root->Parent();
  return root->GetComponent<Canvas>();
}

float Canvas::ScaleFactorOf(const GameObject& object) {
  const Canvas* canvas = RootCanvasOf(object);
  return canvas != nullptr ? canvas->ScaleFactor() : 1;
}

int Canvas::SortingOrderOf(const GameObject& root) {
  const Canvas* canvas = root.GetComponent<Canvas>();
  return canvas != nullptr ? canvas->SortingOrder() : 0;
}

}  // namespace zr
