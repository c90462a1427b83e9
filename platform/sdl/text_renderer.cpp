#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/engine/utf8.h"
#include "platform/log.h"

namespace zr {

namespace {

constexpr std::int64_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::optional<std::filesystem::path> TextRenderer::FindFont() {
  static constexpr std::array kCandidates = {
      "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
      "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
      "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
      "/usr/share/fonts/truetype/inter/Inter-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/Inter-Regular.otf",
  };
  std::error_code error;
  for (const char* candidate : kCandidates) {
    if (std::filesystem::is_regular_file(candidate, error)) return std::filesystem::path(candidate);
  }
  return std::nullopt;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile)
    : _renderer(renderer), _fontFile(std::move(fontFile)) {
  if (!_fontFile) Log("No font found (install fonts-inter or fonts-dejavu-core): text is not drawn.");
}

TextRenderer::~TextRenderer() {
  for (auto& [key, line] : _lines) SDL_DestroyTexture(line.texture);
  for (auto& [size, face] : _fonts) {
    if (face.font != nullptr) TTF_CloseFont(face.font);
  }
}

TTF_Font* TextRenderer::Font(int pixelSize) {
  if (auto found = _fonts.find(pixelSize); found != _fonts.end()) {
    found->second.lastUsed = _frame;
    return found->second.font;
  }
  TTF_Font* font = TTF_OpenFont(_fontFile->string().c_str(), pixelSize);
  if (font == nullptr) {
    Log("Font " + _fontFile->string() + " could not be opened: " + TTF_GetError());
    _fontFile.reset();
  }
  _fonts.emplace(pixelSize, Face{font, _frame});
  return font;
}

std::vector<std::string> TextRenderer::Wrapped(const std::string& text, int pixelSize, float width) {
  std::vector<std::string> lines;
  TTF_Font* font = Font(pixelSize);
  for (const std::string& line : SplitLines(text)) {
    // Most lines fit, and their rendering is cached: measure words only
    // for the few that do not.
    const Line* whole = line.empty() ? nullptr : Rendered(line, pixelSize);
    if (whole == nullptr || static_cast<float>(whole->width) <= width || line.find(' ') == std::string::npos) {
      lines.push_back(line);
      continue;
    }
    // Greedy, at spaces: a word longer than the box keeps a line of its own.
    std::string current;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = std::min(line.find(' ', start), line.size());
      std::string word = line.substr(start, end - start);
      std::string candidate = current.empty() ? word : current + " " + word;
      int measured = 0;
      if (font != nullptr) TTF_SizeUTF8(font, candidate.c_str(), &measured, nullptr);
      if (!current.empty() && static_cast<float>(measured) > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      start = end + 1;
    }
    lines.push_back(current);
  }
  return lines;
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

const TextRenderer::Fit& TextRenderer::Fitted(const std::string& text, int size, int minSize, const SDL_FRect& box) {
  const auto key = std::make_tuple(text, size, minSize, static_cast<int>(box.w), static_cast<int>(box.h));
  if (auto found = _fits.find(key); found != _fits.end()) {
    found->second.lastUsed = _frame;
    return found->second;
  }
  Fit fit{SplitLines(text), size, _frame};
  auto widest = [&](int pixels) {
    float width = 0;
    for (const std::string& line : fit.lines) width = std::max(width, Width(line, pixels));
    return width;
  };
  auto height = [&](int pixels) {
    TTF_Font* font = Font(pixels);
    const int lineHeight = font != nullptr ? TTF_FontHeight(font) : pixels;
    return static_cast<float>(lineHeight) * static_cast<float>(fit.lines.size());
  };
  // Jump to the size the widest line asks for, then step down while a line
  // or the stack is still too big: sizes do not scale exactly linearly.
  while (fit.size > minSize) {
    const float width = widest(fit.size);
    const float tall = height(fit.size);
    if (width <= box.w && tall <= box.h) break;
    const float share = std::min(width > 0 ? box.w / width : 1.0f, tall > 0 ? box.h / tall : 1.0f);
    const int asked = static_cast<int>(std::floor(static_cast<float>(fit.size) * share));
    fit.size = std::max(minSize, std::min(fit.size - 1, asked));
  }
  for (std::string& line : fit.lines) line = Ellipsized(line, fit.size, box.w);
  return _fits.emplace(key, std::move(fit)).first->second;
}

std::string TextRenderer::Ellipsized(const std::string& line, int size, float width) {
  if (Width(line, static_cast<float>(size)) <= width) return line;
  static const std::string kEllipsis = "\u2026";
  // The longest run of whole characters that fits with the ellipsis.
  std::size_t low = 0, high = Utf8::CountCodePoints(line);
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    const std::string candidate = line.substr(0, Utf8::ByteOfCodePoint(line, middle)) + kEllipsis;
    if (Width(candidate, static_cast<float>(size)) <= width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return line.substr(0, Utf8::ByteOfCodePoint(line, low)) + kEllipsis;
}

void TextRenderer::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, Color color,
                        TextAlignment alignment, float minPixelSize) {
  if (!_fontFile || text.empty() || color.a == 0) return;
  // Drawn at its exact pixel size, never scaled: crisp, and cheap to copy.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  std::vector<std::string> parts;
  if (minPixelSize > 0) {
    const int minSize = std::clamp(static_cast<int>(std::lround(minPixelSize)), 1, size);
    const Fit& fit = Fitted(text, size, minSize, box);
    parts = fit.lines;
    size = fit.size;
  } else {
    parts = Wrapped(text, size, box.w);
  }
  std::vector<const Line*> lines;
  float total = 0;
  for (const std::string& part : parts) {
    const Line* line = part.empty() ? nullptr : Rendered(part, size);
    lines.push_back(line);
    total += line != nullptr ? static_cast<float>(line->height) : static_cast<float>(size) * 1.2f;
    if (!_fontFile) return;
  }
  float y = box.y + (box.h - total) / 2;
  for (const Line* line : lines) {
    if (line == nullptr) {
      y += static_cast<float>(size) * 1.2f;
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

float TextRenderer::Width(const std::string& text, float pixelSize) {
  if (!_fontFile || text.empty()) return 0;
  TTF_Font* font = Font(std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize));
  int measured = 0;
  if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &measured, nullptr) != 0) return 0;
  return static_cast<float>(measured);
}

void TextRenderer::EndFrame() {
  ++_frame;
  std::erase_if(_fits, [this](const auto& entry) { return _frame - entry.second.lastUsed > kKeepFrames; });
  std::erase_if(_lines, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  // A label popping in passes through many sizes; their faces go too.
  std::erase_if(_fonts, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFrames) return false;
    if (entry.second.font != nullptr) TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zr
