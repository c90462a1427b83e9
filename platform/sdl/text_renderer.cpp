/*
 * Turns text into placed textures: Layout fits the text, renders each line at its final size and
 * centres the block in the box, and Draw and Bounds both work from that result. Fits, rendered
 * lines and open faces are each kept in a map and stamped with the frame they were last used in,
 * which EndFrame reads to discard old ones. All of them belong to the font file at _current. When
 * that file fails to open, Font empties the three maps and moves to the next file, so line
 * pointers and fit references die with it.
 */
#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace zr {

namespace {

// Fonts unused this many frames are closed; lines and fits unused this many
// frames may go when over budget (never those of the frames just drawn).
constexpr std::int64_t kKeepFontFrames = 120;
constexpr std::int64_t kKeepFrames = 2;
constexpr std::size_t kMaxFits = 1024;
constexpr int kMaxPixelSize = 512;
// The size a font file is first opened at, to tell whether it loads at all.
constexpr int kProbePixelSize = 32;

// Drops the least recently used entries of `cache`, not used in the last few
// frames, while `over()` holds; `drop` frees one.
template <class Map, class Over, class Drop>
void DropOldest(Map& cache, std::int64_t frame, Over over, Drop drop) {
  if (!over()) return;
  std::vector<typename Map::iterator> old;
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (frame - it->second.lastUsed > kKeepFrames) old.push_back(it);
  }
  std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : old) {
    // Asked again before each drop, since `drop` lowers the total it looks at; for a cache judged
    // by its size, the erase does.
    if (!over()) break;
    drop(it->second);
    cache.erase(it);
  }
}

std::size_t BytesOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::vector<std::filesystem::path> TextRenderer::FontCandidates() {
  static constexpr std::array kCandidates = {
      "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
      "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
      "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
      "/usr/share/fonts/truetype/inter/Inter-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/Inter-Regular.otf",
  };
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const char* candidate : kCandidates) {
    if (std::filesystem::is_regular_file(candidate, error)) found.emplace_back(candidate);
  }
  return found;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFiles)
    : _renderer(renderer), _fontFiles(std::move(fontFiles)) {
  TakeLoadableFont(kProbePixelSize);
}

TextRenderer::~TextRenderer() { DropRendered(); }

std::optional<std::filesystem::path> TextRenderer::FontFile() const {
  if (!HasFont()) return std::nullopt;
  return _fontFiles[_current];
}

void TextRenderer::DropRendered() {
  // Frees the textures before the map entries that hold their handles, and _lineBytes is reset
  // with them so the budget stays right.
  for (auto& [key, line] : _lines) SDL_DestroyTexture(line.texture);
  _lines.clear();
  _lineBytes = 0;
  _fits.clear();
  for (auto& [size, face] : _fonts) {
    if (face.font != nullptr) TTF_CloseFont(face.font);
  }
  _fonts.clear();
}

TTF_Font* TextRenderer::OpenCurrent(int pixelSize) {
  // _current is used as an index, so callers check HasFont first.
  const std::filesystem::path& file = _fontFiles[_current];
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (font == nullptr) Log("Font " + file.string() + " could not be loaded: " + TTF_GetError());
  return font;
}

void TextRenderer::TakeLoadableFont(int pixelSize) {
  for (; HasFont(); ++_current) {
    if (TTF_Font* font = OpenCurrent(pixelSize)) {
      // Kept under the asked size: Font reads it back with at(pixelSize), which throws when it is
      // missing.
      _fonts.emplace(pixelSize, Face{font, _frame});
      return;
    }
  }
  Log("No font could be loaded (install fonts-inter or fonts-dejavu-core): text is not drawn.");
}

TTF_Font* TextRenderer::Font(int pixelSize) {
  if (auto found = _fonts.find(pixelSize); found != _fonts.end()) {
    found->second.lastUsed = _frame;
    return found->second.font;
  }
  if (!HasFont()) return nullptr;
  if (TTF_Font* font = OpenCurrent(pixelSize)) return _fonts.emplace(pixelSize, Face{font, _frame}).first->second.font;
  // Lines drawn with the failed face would mix with the next one's.
  DropRendered();
  // The file is given up for every size, even those it did open at.
  ++_current;
  TakeLoadableFont(pixelSize);
  return HasFont() ? _fonts.at(pixelSize).font : nullptr;
}

float TextRenderer::LineWidth(const std::string& line, int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  int width = 0;
  if (font != nullptr && !line.empty()) TTF_SizeUTF8(font, line.c_str(), &width, nullptr);
  return static_cast<float>(width);
}

float TextRenderer::Width(const std::string& text, float pixelSize) {
  if (!HasFont()) return 0;
  // Half sizes round up and tiny ones are raised: 15.5 becomes 16, 0.2 becomes 1.
  return LineWidth(text, std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize));
}

float TextRenderer::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  // Without a font 20 gives 24, so a caller dividing by it does not meet zero.
  return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize) * 1.2f;
}

const FittedText& TextRenderer::Fit(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize) {
  // Boxes are kept to whole pixels: a label that stays put reuses its fit.
  FitKey key{text, static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)), pixelSize,
             minPixelSize};
  // The key rounds, the fit does not: widths 100.2 and 99.8 share key 100, and the first one asked
  // for decides.
  if (auto found = _fits.find(key); found != _fits.end()) {
    found->second.lastUsed = _frame;
    return found->second.text;
  }
  TextMeasure measure{[this](const std::string& line, int size) { return LineWidth(line, size); },
                      [this](int size) { return LineHeight(size); }};
  FittedText fitted = FitText(text, box.w, box.h, pixelSize, minPixelSize, measure);
  return _fits.emplace(std::move(key), Fitted{std::move(fitted), _frame}).first->second.text;
}

const TextRenderer::Line* TextRenderer::Rendered(const std::string& line, int pixelSize) {
  auto key = std::make_tuple(line, pixelSize);
  if (auto found = _lines.find(key); found != _lines.end()) {
    found->second.lastUsed = _frame;
    return &found->second;
  }
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return nullptr;
  // White, so that Draw can tint one texture with any colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  Line rendered{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h, _frame};
  SDL_FreeSurface(surface);
  if (rendered.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
  _lineBytes += BytesOf(rendered.width, rendered.height);
  return &_lines.emplace(key, rendered).first->second;
}

bool TextRenderer::LaidOut(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize,
                           std::vector<const Line*>& lines, int& size) {
  // Remembered because Fit and Rendered can both change the font, which destroys lines already
  // collected.
  const std::size_t font = _current;
  // A copy, not a reference: Rendered may clear _fits while the loop still reads the lines.
  const FittedText fitted = Fit(text, box, pixelSize, minPixelSize);
  size = fitted.pixelSize;
  lines.clear();
  // nullptr stands for an empty line and for one that could not be rendered.
  for (const std::string& part : fitted.lines) lines.push_back(part.empty() ? nullptr : Rendered(part, size));
  // On false `lines` may hold dead pointers and must not be used.
  return _current == font && HasFont();
}

const std::vector<TextRenderer::Placed>& TextRenderer::Layout(const std::string& text, const SDL_FRect& box,
                                                             float pixelSize, float minPixelSize,
                                                             TextAlignment alignment) {
  // One vector serves each call, so a result lasts only until the next Layout.
  _placed.clear();
  if (!HasFont() || text.empty()) return _placed;
  // Drawn at its exact pixel size, never scaled: crisp, and cheap to copy.
  const int wanted = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  const int floor = std::clamp(static_cast<int>(std::lround(minPixelSize)), 1, kMaxPixelSize);
  std::vector<const Line*> lines;
  int size = wanted;
  // A font that stops loading drops every fit and rendered line and gives
  // way to the next: the text is laid out again with that one.
  if (!LaidOut(text, box, wanted, floor, lines, size) && !LaidOut(text, box, wanted, floor, lines, size)) {
    // The font changed twice or ran out; nothing is placed this time.
    return _placed;
  }
  const float emptyLine = LineHeight(size);
  float total = 0;
  for (const Line* line : lines) total += line != nullptr ? static_cast<float>(line->height) : emptyLine;
  // In a box 100 high two lines of 20 start at 30 and 50. A block taller than the box sticks out
  // equally above and below.
  float y = box.y + (box.h - total) / 2;
  for (const Line* line : lines) {
    if (line == nullptr) {
      y += emptyLine;
      continue;
    }
    float width = static_cast<float>(line->width);
    float x = alignment == TextAlignment::Left    ? box.x
              : alignment == TextAlignment::Right ? box.x + box.w - width
                                                  : box.x + (box.w - width) / 2;
    // The target has the texture's own size, so only the position is rounded and the copy is one
    // to one.
    _placed.push_back({line, {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), line->width, line->height}});
    y += static_cast<float>(line->height);
  }
  return _placed;
}

void TextRenderer::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize,
                        Color color, TextAlignment alignment) {
  if (color.a == 0) return;
  for (const Placed& placed : Layout(text, box, pixelSize, minPixelSize, alignment)) {
    // Set before every copy, because the same texture may have been drawn in another colour
    // before.
    SDL_SetTextureColorMod(placed.line->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(placed.line->texture, color.a);
    SDL_RenderCopy(_renderer, placed.line->texture, nullptr, &placed.target);
  }
}

SDL_Rect TextRenderer::Bounds(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize,
                              TextAlignment alignment) {
  SDL_Rect bounds{0, 0, 0, 0};
  for (const Placed& placed : Layout(text, box, pixelSize, minPixelSize, alignment)) {
    // Width 0 marks that no line has been seen, so the first one replaces the start value. Blank
    // lines add nothing, and text with no placed line gives an empty rectangle.
    if (bounds.w == 0) {
      bounds = placed.target;
    } else {
      SDL_UnionRect(&bounds, &placed.target, &bounds);
    }
  }
  return bounds;
}

void TextRenderer::EndFrame(std::size_t budgetBytes) {
  // Counted first, so what was used in the frame just drawn is 1 old and stays even over budget.
  ++_frame;
  DropOldest(_lines, _frame, [&] { return _lineBytes > budgetBytes; }, [&](Line& line) {
    // Must match what Rendered added, or the total drifts.
    _lineBytes -= BytesOf(line.width, line.height);
    SDL_DestroyTexture(line.texture);
  });
  DropOldest(_fits, _frame, [&] { return _fits.size() > kMaxFits; }, [](Fitted&) {});
  // A label popping in passes through many sizes; their faces go.
  std::erase_if(_fonts, [this](auto& entry) {
    // Closing a face leaves the lines rendered with it usable; a later Font call opens it again.
    if (_frame - entry.second.lastUsed <= kKeepFontFrames) return false;
    if (entry.second.font != nullptr) TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zr
