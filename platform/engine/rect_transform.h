#pragma once

#include "platform/engine/vec2.h"

namespace zr {

class GameObject;

// The rectangle of one object. Conventions, for every object:
// - Canvas units on a 1080 x 1920 portrait reference canvas; x grows to the
//   right, y grows downward. World space has its origin at the top-left corner
//   of the reference canvas; a root object's position is therefore its centre
//   on the canvas (a full-screen root sits at (540, 960)).
// - The pivot is the centre: Position() is where the centre of this rectangle
//   sits relative to the centre of the parent's rectangle, in the parent's
//   (scaled) units.
// - Scale multiplies this rectangle and everything below it; there is no
//   rotation. World scale is the product of the scales up the chain, and
//   world position = parent world position + parent world scale * Position().
// - Every change of a value marks the object as drawn differently
//   (GameObject::DrawnVersion).
// Screen pixels are canvas units times the root canvas's scale factor
// (Canvas::ScaleFactor); the event system does that conversion.
class RectTransform {
 public:
  explicit RectTransform(GameObject& owner) : _owner(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  // Local values, relative to the parent.
  Vec2 Position() const { return _position; }
  void SetPosition(Vec2 position);
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);
  Vec2 Scale() const { return _scale; }
  void SetScale(Vec2 scale);
  void SetScale(float uniform) { SetScale(Vec2{uniform, uniform}); }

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
  GameObject& _owner;
  Vec2 _position;
  Vec2 _size{100, 100};
  Vec2 _scale{1, 1};
};

}  // namespace zr
