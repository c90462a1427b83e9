/*
 * Breaks text into lines and looks for the largest size at which they fit a box, measuring only
 * through the given TextMeasure. FitText wraps at the wanted size first, then searches smaller
 * ones, wrapping anew each time because the breaks depend on the size. Only when the smallest size
 * fails does Cut drop lines and shorten the wide ones with Ellipsized.
 */
#include "platform/sdl/text_fit.h"

#include <algorithm>

namespace zr {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // Runs even for empty text, so there is at least one line; "a\n" gives "a" and an empty one.
  lines.push_back(text.substr(start));
  return lines;
}

// Greedy, at spaces: a word longer than the box keeps a line of its own.
void WrapLine(const std::string& line, float width, int size, const TextMeasure& measure,
              std::vector<std::string>& out) {
  if (line.find(' ') == std::string::npos || measure.width(line, size) <= width) {
    out.push_back(line);
    return;
  }
  std::string current;
  std::size_t start = 0;
  // With one pixel a character and a width of 8, "one two three" keeps "one two" (7) and moves
  // "three" down, as 13 is too wide.
  while (start <= line.size()) {
    std::size_t end = std::min(line.find(' ', start), line.size());
    std::string word = line.substr(start, end - start);
    std::string candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && measure.width(candidate, size) > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    start = end + 1;
  }
  out.push_back(current);
}

std::vector<std::string> Wrap(const std::string& text, float width, int size, const TextMeasure& measure) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) WrapLine(line, width, size, measure, lines);
  return lines;
}

bool Fits(const std::vector<std::string>& lines, float width, float height, int size, const TextMeasure& measure) {
  if (static_cast<float>(lines.size()) * measure.lineHeight(size) > height) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return measure.width(line, size) <= width; });
}

// Drops whole UTF-8 characters from the end until the line and an ellipsis fit.
std::string Ellipsized(std::string line, float width, int size, const TextMeasure& measure) {
  while (!line.empty() && measure.width(line + kEllipsis, size) > width) {
    // Steps back over UTF-8 continuation bytes to the lead byte, so the erase takes the whole
    // character.
    std::size_t cut = line.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.erase(cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return line + kEllipsis;
}

FittedText Cut(std::vector<std::string> lines, float width, float height, int size, const TextMeasure& measure) {
  // Part lines do not count: height 50 at 20 a line gives room for 2.
  const auto room = static_cast<std::size_t>(std::max(1.0f, height / measure.lineHeight(size)));
  const bool dropped = lines.size() > room;
  if (dropped) lines.resize(room);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if ((last && dropped) || measure.width(lines[i], size) > width) lines[i] = Ellipsized(lines[i], width, size, measure);
  }
  return {size, std::move(lines)};
}

}  // namespace

FittedText FitText(const std::string& text, float boxWidth, float boxHeight, int pixelSize, int minPixelSize,
                   const TextMeasure& measure) {
  // A minimum of 30 for size 20 becomes 20; zero or less becomes 1.
  const int floor = std::clamp(minPixelSize, 1, std::max(pixelSize, 1));
  std::vector<std::string> lines = Wrap(text, boxWidth, pixelSize, measure);
  if (Fits(lines, boxWidth, boxHeight, pixelSize, measure)) return {pixelSize, std::move(lines)};
  if (pixelSize <= floor) return Cut(std::move(lines), boxWidth, boxHeight, pixelSize, measure);
  // The largest size that fits, by halving the range [floor, pixelSize).
  int low = floor, high = pixelSize - 1;
  std::vector<std::string> best;
  int bestSize = 0;
  while (low <= high) {
    // From 10 to 19 it tries 15; if that fits, 18; if that fails, 17. This relies on every size
    // below a fitting one fitting too.
    const int middle = (low + high + 1) / 2;
    std::vector<std::string> candidate = Wrap(text, boxWidth, middle, measure);
    if (Fits(candidate, boxWidth, boxHeight, middle, measure)) {
      best = std::move(candidate);
      bestSize = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // Sizes start at 1, so 0 can only mean that none fitted.
  if (bestSize > 0) return {bestSize, std::move(best)};
  return Cut(Wrap(text, boxWidth, floor, measure), boxWidth, boxHeight, floor, measure);
}

}  // namespace zr
