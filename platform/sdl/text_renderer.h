#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/text_label.h"

namespace zr {

// Draws text with a font found on the machine. Rendered lines are kept as
// textures (white, tinted when drawn) and dropped once unused for a while,
// so a label that stays the same costs one copy a frame.
class TextRenderer {
 public:
  // Inter (the game's face) when installed, else DejaVu Sans, searched in
  // the usual font folders; empty when neither is there.
  static std::optional<std::filesystem::path> FindFont();

  // Without a font file nothing is drawn (logged once).
  TextRenderer(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  bool HasFont() const { return _fontFile.has_value(); }

  // Lines split at '\n' and wrapped at spaces to the box's width, stacked and
  // centred vertically in `box`, each placed by `alignment`; `pixelSize` is
  // the font size in drawable pixels. With a `minPixelSize` above 0 lines are
  // not wrapped: the text shrinks until every line and the stack fit the box,
  // down to that size, and a line still too wide is cut with an ellipsis.
  void Draw(const std::string& text, const SDL_FRect& box, float pixelSize, Color color, TextAlignment alignment,
            float minPixelSize = 0);
  // The width in drawable pixels of `text` as one line (no wrapping) at the
  // pixel size Draw would use; 0 without a font.
  float Width(const std::string& text, float pixelSize);
  // Forgets textures not drawn for a number of frames.
  void EndFrame();

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t lastUsed = 0;
  };

  struct Face {
    TTF_Font* font = nullptr;
    std::int64_t lastUsed = 0;
  };

  // Lines of a fitted text at the size they fit at.
  struct Fit {
    std::vector<std::string> lines;
    int size = 0;
    std::int64_t lastUsed = 0;
  };

  TTF_Font* Font(int pixelSize);
  const Fit& Fitted(const std::string& text, int size, int minSize, const SDL_FRect& box);
  std::string Ellipsized(const std::string& line, int size, float width);
  std::vector<std::string> Wrapped(const std::string& text, int pixelSize, float width);
  const Line* Rendered(const std::string& line, int pixelSize);

  SDL_Renderer* _renderer;
  std::optional<std::filesystem::path> _fontFile;
  std::map<int, Face> _fonts;
  std::map<std::tuple<std::string, int>, Line> _lines;
  std::map<std::tuple<std::string, int, int, int, int>, Fit> _fits;
  std::int64_t _frame = 0;
};

}  // namespace zr
