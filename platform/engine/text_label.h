#pragma once

#include <string>
#include <utility>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/pointer_handlers.h"

namespace zr {

enum class TextAlignment { Left, Center, Right };

// A line (or lines, at '\n') of text inside its object's rectangle. The font
// size is in canvas units. A label takes no pointer hits unless told to, so
// it never hides the button or tile beneath it.
class TextLabel : public Component, public HitTarget {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text, float fontSize = 48, Color color = {0, 0, 0, 255})
      : _text(std::move(text)), _fontSize(fontSize), _color(color) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  // 0 (the default): lines wrap at spaces to the rectangle's width. Above 0:
  // each line ('\n' ends one) stays whole and the text shrinks to fit the
  // rectangle, down to this size, then a line still too wide is cut with an
  // ellipsis. Canvas units, as the font size.
  float MinFontSize() const { return _minFontSize; }
  void SetMinFontSize(float size) { _minFontSize = size; }
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
  void SetRaycastTarget(bool takesHits) { _raycastTarget = takesHits; }
  bool TakesHits() const override { return _raycastTarget; }

 private:
  std::string _text;
  float _fontSize = 48;
  float _minFontSize = 0;
  Color _color{0, 0, 0, 255};
  TextAlignment _alignment = TextAlignment::Center;
  bool _raycastTarget = false;
};

}  // namespace zr
