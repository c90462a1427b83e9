/*
 * Works out position, size and world rectangle from the stored anchors, pivot, offset and size at
 * each call. Nothing derived is cached, so a parent's change shows in its children at the next
 * read, at the cost of walking up the chain. Setters invert the same formulas and write through
 * Store, which marks the object only when a value differs.
 */
#include "platform/engine/rect_transform.h"

#include "platform/engine/game_object.h"

namespace zr {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};
}  // namespace

bool RectTransform::IsCentred() const { return _anchorMin == kCentre && _anchorMax == kCentre && _pivot == kCentre; }

Vec2 RectTransform::ParentSize() const {
  const GameObject* parent = _owner.Parent();
  // A root has no parent size, so its anchors add nothing.
  return parent == nullptr ? Vec2{} : parent->rectTransform().Size();
}

Vec2 RectTransform::AnchorOffset() const {
  // Most objects hang from their parent's centre: no need to ask its size.
  if (IsCentred()) return {};
  Vec2 middle = (_anchorMin + _anchorMax) / 2;
  Vec2 pivotToCentre = (kCentre - _pivot) * Size();
  // With anchors and pivot at (0.5, 0), a child 20 high in a parent 100 high gets -50 + 10 = -40,
  // its top edge on the parent's.
  return (middle - kCentre) * ParentSize() + pivotToCentre;
}

Vec2 RectTransform::Position() const { return AnchorOffset() + _anchoredPosition; }

void RectTransform::Store(Vec2& field, Vec2 value) {
  if (field == value) return;
  field = value;
  _owner.MarkDrawnChanged();
}

// With an off-centre pivot the offset depends on Size(), so resizing afterwards moves the centre.
void RectTransform::SetPosition(Vec2 position) { Store(_anchoredPosition, position - AnchorOffset()); }

Vec2 RectTransform::Size() const {
  if (_anchorMin == _anchorMax) return _sizeDelta;
  return (_anchorMax - _anchorMin) * ParentSize() + _sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
  // Undoes Size(): 180 wide across a full 200 parent stores -20.
  Store(_sizeDelta, _anchorMin == _anchorMax ? size : size - (_anchorMax - _anchorMin) * ParentSize());
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Store(_anchorMin, min);
  Store(_anchorMax, max);
}

Vec2 RectTransform::WorldPosition() const {
  const GameObject* parent = _owner.Parent();
  if (parent == nullptr) return Position();
  const RectTransform& up = parent->rectTransform();
  return up.WorldPosition() + up.WorldScale() * Position();
}

Vec2 RectTransform::WorldScale() const {
  const GameObject* parent = _owner.Parent();
  return parent == nullptr ? _scale : parent->rectTransform().WorldScale() * _scale;
}

void RectTransform::SetWorldPosition(Vec2 world) { SetPosition(LocalPositionFor(world, _owner.Parent())); }

Rect RectTransform::WorldRect() const { return {WorldPosition(), Size() * WorldScale()}; }

Vec2 RectTransform::LocalPositionFor(Vec2 world, const GameObject* parent) {
  if (parent == nullptr) return world;
  const RectTransform& up = parent->rectTransform();
  Vec2 scale = up.WorldScale();
  // A parent scaled to 0 on an axis maps every local position onto its centre;
  // keep 0 there rather than divide by it.
  Vec2 offset = world - up.WorldPosition();
  return {scale.x != 0 ? offset.x / scale.x : 0, scale.y != 0 ? offset.y / scale.y : 0};
}

}  // namespace zr
