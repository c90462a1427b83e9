#include "platform/engine/rect_transform.h"

#include "platform/engine/game_object.h"

namespace zr {

namespace {

void Store(Vec2& field, Vec2 value, GameObject& owner) {
  if (field == value) return;
  field = value;
  owner.MarkDrawnChanged();
}

}  // namespace

void RectTransform::SetPosition(Vec2 position) { Store(_position, position, _owner); }
void RectTransform::SetSize(Vec2 size) { Store(_size, size, _owner); }
void RectTransform::SetScale(Vec2 scale) { Store(_scale, scale, _owner); }

Vec2 RectTransform::WorldPosition() const {
  const GameObject* parent = _owner.Parent();
  if (parent == nullptr) return _position;
  const RectTransform& up = parent->rectTransform();
  return up.WorldPosition() + up.WorldScale() * _position;
}

Vec2 RectTransform::WorldScale() const {
  const GameObject* parent = _owner.Parent();
  return parent == nullptr ? _scale : parent->rectTransform().WorldScale() * _scale;
}

void RectTransform::SetWorldPosition(Vec2 world) { _position = LocalPositionFor(world, _owner.Parent()); }

Rect RectTransform::WorldRect() const { return {WorldPosition(), _size * WorldScale()}; }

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
