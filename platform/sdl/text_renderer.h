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
// textures (white, tinted when drawn), so a label that stays the same costs
// one copy when drawn; lines and fits not drawn for a while go once the kept
// ones pass a budget (a frame that redraws only what changed leaves most
// labels undrawn, and they must not be set again each time they are).
class TextRenderer {
 public:
  // The font files on this machine, best first: Inter (the game's face),
  // then DejaVu Sans, from the usual font folders.
  static std::vector<std::filesystem::path> FontCandidates();

  // Draws with the first of `fontFiles` that loads; one that does not (or
  // stops loading at a new size) is logged and the next one taken. Without
  // any, nothing is drawn (logged once).
  TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFiles);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  bool HasFont() const { return _current < _fontFiles.size(); }
  // Which of the font files is in use: it changes when one stops loading,
  // and every text may then look different.
  std::size_t FontInUse() const { return _current; }
  // The file text is drawn with; nothing without a font.
  std::optional<std::filesystem::path> FontFile() const;

  // Lines split at '\n' and wrapped at spaces to the box's width, stacked and
  // centred vertically in `box`, each placed by `alignment`; `pixelSize` is
  // the font size in drawable pixels. The text never overflows the box: it
  // shrinks down to `minPixelSize`, then is cut with an ellipsis (FitText).
  void Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize, Color color,
            TextAlignment alignment);
  // The pixels Draw covers for the same text, box, sizes and alignment (in
  // any colour); empty when it draws nothing.
  SDL_Rect Bounds(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize,
                  TextAlignment alignment);
  // The width in drawable pixels of `text` as one line (no wrapping) at the
  // pixel size Draw would use; 0 without a font.
  float Width(const std::string& text, float pixelSize);
  // Forgets the least recently drawn lines, unused for a few frames, while
  // the kept lines take more than `budgetBytes` (and fits past a count), and
  // fonts unused for a while.
  void EndFrame(std::size_t budgetBytes);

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

  struct Placed {
    const Line* line;
    SDL_Rect target;
  };

  TTF_Font* Font(int pixelSize);
  TTF_Font* OpenCurrent(int pixelSize);
  // From the current candidate on, the first that opens at `pixelSize`.
  void TakeLoadableFont(int pixelSize);
  // Forgets every face, fit and rendered line (of a font that stopped loading).
  void DropRendered();
  // The rendered lines of `text` fitted to `box`, and their size; false
  // when the font changed on the way.
  bool LaidOut(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize,
               std::vector<const Line*>& lines, int& size);
  // Where each rendered line of the text goes.
  const std::vector<Placed>& Layout(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize,
                                    TextAlignment alignment);
  const FittedText& Fit(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize);
  float LineWidth(const std::string& line, int pixelSize);
  float LineHeight(int pixelSize);
  const Line* Rendered(const std::string& line, int pixelSize);

  SDL_Renderer* _renderer;
  std::vector<std::filesystem::path> _fontFiles;
  std::size_t _current = 0;
  std::map<int, Face> _fonts;
  std::map<std::tuple<std::string, int>, Line> _lines;
  std::size_t _lineBytes = 0;
  std::map<FitKey, Fitted> _fits;
  std::vector<Placed> _placed;
  std::int64_t _frame = 0;
};

}  // namespace zr
