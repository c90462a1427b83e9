#pragma once

#include <string>
#include <utility>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

// A picture filling its object's rectangle: a sprite by name (an asset the
// backend looks up; empty draws a plain rectangle) tinted by a colour. Takes
// pointer hits unless told not to; transparent pixels hit too.
class Image : public Component, public HitTarget {
 public:
  Image() = default;
  explicit Image(std::string sprite, Color color = {}) : _sprite(std::move(sprite)), _color(color) {}

  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    MarkDrawnChanged();
  }
  Color GetColor() const { return _color; }
  void SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    MarkDrawnChanged();
  }
  void SetRaycastTarget(bool takesHits) { _raycastTarget = takesHits; }
  bool TakesHits() const override { return _raycastTarget; }

 private:
  std::string _sprite;
  Color _color;
  bool _raycastTarget = true;
};

}  // namespace zr
