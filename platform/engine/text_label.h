#pragma once

#include <string>
#include <utility>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

enum class TextAlignment { Left, Center, Right };

// A line (or lines, at '\n') of text inside its object's rectangle. The font
// size is in canvas units. The text never overflows the rectangle: the
// backend wraps it at spaces, shrinks it as far as MinFontSize, and cuts what
// still does not fit with an ellipsis. A label takes no pointer hits unless
// told to, so it never hides the button or tile beneath it.
class TextLabel : public Component, public HitTarget {
 public:
  // The smallest text that still reads on a phone, in canvas units.
  static constexpr float DefaultMinFontSize = 32;

  TextLabel() = default;
  explicit TextLabel(std::string text, float fontSize = 48, Color color = {0, 0, 0, 255})
      : _text(std::move(text)), _fontSize(fontSize), _color(color) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { Store(_text, std::move(text)); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { Store(_color, color); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { Store(_fontSize, size); }
  // Never above the font size: a label set smaller than the floor keeps its size.
  float MinFontSize() const { return _minFontSize < _fontSize ? _minFontSize : _fontSize; }
  void SetMinFontSize(float size) { Store(_minFontSize, size); }
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { Store(_alignment, alignment); }
  void SetRaycastTarget(bool takesHits) { _raycastTarget = takesHits; }
  bool TakesHits() const override { return _raycastTarget; }

 private:
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    MarkDrawnChanged();
  }

  std::string _text;
  float _fontSize = 48;
  float _minFontSize = DefaultMinFontSize;
  Color _color{0, 0, 0, 255};
  TextAlignment _alignment = TextAlignment::Center;
  bool _raycastTarget = false;
};

}  // namespace zr
