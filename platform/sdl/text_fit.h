#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zr {

// How a text is set in its box: the pixel size it is drawn at and its lines.
struct FittedText {
  int pixelSize = 0;
  std::vector<std::string> lines;
};

// What fitting needs to know of a font: a line's width and the height of one
// line, both in pixels at a pixel size.
struct TextMeasure {
  std::function<float(const std::string& line, int pixelSize)> width;
  std::function<float(int pixelSize)> lineHeight;
};

// Sets `text` in a box of `boxWidth` x `boxHeight` pixels so that it never
// overflows it. Lines break at '\n' and wrap at spaces to the box's width.
// The largest size from `pixelSize` down to `minPixelSize` at which every
// line fits the width and all lines fit the height wins. When even the
// smallest size does not fit, the text is cut: the lines that fit the height
// are kept (always at least one) and a line too wide, or the last kept line
// when lines were left out, ends in an ellipsis ("..." as one character).
// A minimum above the size means no shrinking.
FittedText FitText(const std::string& text, float boxWidth, float boxHeight, int pixelSize, int minPixelSize,
                   const TextMeasure& measure);

}  // namespace zr
