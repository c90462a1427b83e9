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
#include "platform/sdl/text_fit.h"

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
  // the font size in drawable pixels. The text never overflows the box: it
  // shrinks down to `minPixelSize`, then is cut with an ellipsis (FitText).
  void Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize, Color color,
            TextAlignment alignment);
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

  struct Fitted {
    FittedText text;
    std::int64_t lastUsed = 0;
  };
  using FitKey = std::tuple<std::string, int, int, int, int>;

  TTF_Font* Font(int pixelSize);
  const FittedText& Fit(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize);
  float LineWidth(const std::string& line, int pixelSize);
  float LineHeight(int pixelSize);
  const Line* Rendered(const std::string& line, int pixelSize);

  SDL_Renderer* _renderer;
  std::optional<std::filesystem::path> _fontFile;
  std::map<int, Face> _fonts;
  std::map<std::tuple<std::string, int>, Line> _lines;
  std::map<FitKey, Fitted> _fits;
  std::int64_t _frame = 0;
};

}  // namespace zr
