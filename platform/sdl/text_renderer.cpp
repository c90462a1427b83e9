#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace zr {

namespace {

constexpr std::int64_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;
// The size a font file is first opened at, to tell whether it loads at all.
constexpr int kProbePixelSize = 32;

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
  for (auto& [key, line] : _lines) SDL_DestroyTexture(line.texture);
  _lines.clear();
  _fits.clear();
  for (auto& [size, face] : _fonts) {
    if (face.font != nullptr) TTF_CloseFont(face.font);
  }
  _fonts.clear();
}

TTF_Font* TextRenderer::OpenCurrent(int pixelSize) {
  const std::filesystem::path& file = _fontFiles[_current];
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (font == nullptr) Log("Font " + file.string() + " could not be loaded: " + TTF_GetError());
  return font;
}

void TextRenderer::TakeLoadableFont(int pixelSize) {
  for (; HasFont(); ++_current) {
    if (TTF_Font* font = OpenCurrent(pixelSize)) {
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
  return LineWidth(text, std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize));
}

float TextRenderer::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize) * 1.2f;
}

const FittedText& TextRenderer::Fit(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize) {
  // Boxes are kept to whole pixels: a label that stays put reuses its fit.
  FitKey key{text, static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)), pixelSize,
             minPixelSize};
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
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  Line rendered{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h, _frame};
  SDL_FreeSurface(surface);
  if (rendered.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
  return &_lines.emplace(key, rendered).first->second;
}

bool TextRenderer::LaidOut(const std::string& text, const SDL_FRect& box, int pixelSize, int minPixelSize,
                           std::vector<const Line*>& lines, int& size) {
  const std::size_t font = _current;
  const FittedText fitted = Fit(text, box, pixelSize, minPixelSize);
  size = fitted.pixelSize;
  lines.clear();
  for (const std::string& part : fitted.lines) lines.push_back(part.empty() ? nullptr : Rendered(part, size));
  return _current == font && HasFont();
}

void TextRenderer::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float minPixelSize,
                        Color color, TextAlignment alignment) {
  if (!HasFont() || text.empty() || color.a == 0) return;
  // Drawn at its exact pixel size, never scaled: crisp, and cheap to copy.
  const int wanted = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  const int floor = std::clamp(static_cast<int>(std::lround(minPixelSize)), 1, kMaxPixelSize);
  std::vector<const Line*> lines;
  int size = wanted;
  // A font that stops loading drops every fit and rendered line and gives
  // way to the next: the text is laid out again with that one.
  if (!LaidOut(text, box, wanted, floor, lines, size) && !LaidOut(text, box, wanted, floor, lines, size)) return;
  const float emptyLine = LineHeight(size);
  float total = 0;
  for (const Line* line : lines) total += line != nullptr ? static_cast<float>(line->height) : emptyLine;
  float y = box.y + (box.h - total) / 2;
  for (const Line* line : lines) {
    if (line == nullptr) {
      y += emptyLine;
      continue;
    }
    float width = static_cast<float>(line->width);
    float height = static_cast<float>(line->height);
    float x = alignment == TextAlignment::Left    ? box.x
              : alignment == TextAlignment::Right ? box.x + box.w - width
                                                  : box.x + (box.w - width) / 2;
    SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), line->width, line->height};
    SDL_SetTextureColorMod(line->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(line->texture, color.a);
    SDL_RenderCopy(_renderer, line->texture, nullptr, &target);
    y += height;
  }
}

void TextRenderer::EndFrame() {
  ++_frame;
  std::erase_if(_lines, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(_fits, [this](auto& entry) { return _frame - entry.second.lastUsed > kKeepFrames; });
  // A label popping in passes through many sizes; their faces go too.
  std::erase_if(_fonts, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFrames) return false;
    if (entry.second.font != nullptr) TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zr
