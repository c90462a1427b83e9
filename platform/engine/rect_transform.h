#pragma once

#include "platform/engine/vec2.h"

namespace zr {

class GameObject;

// The rectangle of one object. Conventions, for every object:
// - Canvas units; x grows to the right, y grows downward. World space has its
//   origin at the top-left corner of the canvas; a root object's position is
//   therefore its centre on the canvas (a full-screen root of the 1080 x 1920
//   reference canvas sits at (540, 960)).
// - The pivot is the centre: Position() is where the centre of this rectangle
//   sits relative to the centre of the parent's rectangle, in the parent's
//   (scaled) units.
// - Anchors tie the rectangle to its parent's edges. AnchorMin and AnchorMax
//   are points of the parent's rectangle as fractions of its size ((0, 0) its
//   top-left corner, (1, 1) its bottom-right); both are (0.5, 0.5) unless set.
//   AnchoredPosition is the offset of this centre from the middle of the two
//   anchors. On an axis where the anchors differ the rectangle stretches: its
//   size there is the anchors' span of the parent's size plus SizeDelta; where
//   they agree its size is SizeDelta itself. So a child anchored to its
//   parent's top stays at the top when the parent grows, and a child anchored
//   (0, 0)-(1, 1) with SizeDelta 0 fills it. The pivot is the point of this
//   rectangle (fractions of its size, (0.5, 0.5) unless set) that
//   AnchoredPosition places: a pivot at the top edge keeps the top edge where
//   it is while the rectangle grows. Position() and Size() are always the
//   values in effect now, Position() of the centre; setting them keeps the
//   anchors and the pivot.
// - Scale multiplies this rectangle and everything below it, about its
//   centre whatever the pivot; there is no
//   rotation. World scale is the product of the scales up the chain, and
//   world position = parent world position + parent world scale * Position().
// - Every change of a stored value marks the object as drawn differently
//   (GameObject::DrawnVersion).
// Screen pixels are canvas units times the root canvas's scale factor
// (Canvas::ScaleFactor); the event system does that conversion.
class RectTransform {
 public:
  explicit RectTransform(GameObject& owner) : _owner(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  // Local values in effect, relative to the parent.
  Vec2 Position() const;
  void SetPosition(Vec2 position);
  Vec2 Size() const;
  void SetSize(Vec2 size);
  Vec2 Scale() const { return _scale; }
  void SetScale(Vec2 scale) { Store(_scale, scale); }
  void SetScale(float uniform) { SetScale(Vec2{uniform, uniform}); }

  // Anchoring, as described above. Changing the anchors keeps AnchoredPosition
  // and SizeDelta, so the rectangle moves to its new anchors.
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchor(Vec2 point) { SetAnchors(point, point); }
  Vec2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vec2 position) { Store(_anchoredPosition, position); }
  Vec2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 delta) { Store(_sizeDelta, delta); }
  Vec2 Pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot) { Store(_pivot, pivot); }

  // World values, through the parent chain.
  Vec2 WorldPosition() const;
  Vec2 WorldScale() const;
  // Moves this object so its centre lands on a world point; the local
  // position changes, the scale does not.
  void SetWorldPosition(Vec2 world);
  // The rectangle on the canvas: world centre and size times world scale.
  Rect WorldRect() const;

  // The local position that puts this object's centre at `world` when its
  // parent is `parent` (nullptr: a root). Re-parenting "keeping its place on
  // screen" uses this.
  static Vec2 LocalPositionFor(Vec2 world, const GameObject* parent);

  GameObject& gameObject() const { return _owner; }

 private:
  void Store(Vec2& field, Vec2 value);
  Vec2 ParentSize() const;
  // Where the centre lies relative to the parent's centre, less AnchoredPosition.
  Vec2 AnchorOffset() const;
  bool IsCentred() const;

  GameObject& _owner;
  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition;
  Vec2 _sizeDelta{100, 100};
  Vec2 _scale{1, 1};
};

}  // namespace zr
