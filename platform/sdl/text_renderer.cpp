#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace zr {

namespace {

// Fonts unused this many frames are closed; lines unused this many frames
// may go when over budget (never those of the frames just drawn).
constexpr std::int64_t kKeepFontFrames = 120;
constexpr std::int64_t kKeepLineFrames = 2;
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
  for (const std::string& line : SplitLines(text)) {
    // Most lines fit, and their rendering is cached: measure words only
    // for the few that do not.
    const Line* whole = line.empty() ? nullptr : Rendered(line, pixelSize);
    if (whole == nullptr || static_cast<float>(whole->width) <= width || line.find(' ') == std::string::npos) {
      lines.push_back(line);
      continue;
    }
    // Greedy, at spaces: a word longer than the box keeps a line of its own.
    TTF_Font* font = Font(pixelSize);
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
  _lineBytes += static_cast<std::size_t>(rendered.width) * static_cast<std::size_t>(rendered.height) * 4;
  return &_lines.emplace(key, rendered).first->second;
}

const std::vector<TextRenderer::Placed>& TextRenderer::Layout(const std::string& text, const SDL_FRect& box,
                                                             float pixelSize, TextAlignment alignment) {
  _placed.clear();
  if (!_fontFile || text.empty()) return _placed;
  // Drawn at its exact pixel size, never scaled: crisp, and cheap to copy.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  std::vector<const Line*> lines;
  float total = 0;
  for (const std::string& part : Wrapped(text, size, box.w)) {
    const Line* line = part.empty() ? nullptr : Rendered(part, size);
    lines.push_back(line);
    total += line != nullptr ? static_cast<float>(line->height) : static_cast<float>(size) * 1.2f;
    if (!_fontFile) return _placed;
  }
  float y = box.y + (box.h - total) / 2;
  for (const Line* line : lines) {
    if (line == nullptr) {
      y += static_cast<float>(size) * 1.2f;
      continue;
    }
    float width = static_cast<float>(line->width);
    float x = alignment == TextAlignment::Left    ? box.x
              : alignment == TextAlignment::Right ? box.x + box.w - width
                                                  : box.x + (box.w - width) / 2;
    _placed.push_back({line, {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), line->width, line->height}});
    y += static_cast<float>(line->height);
  }
  return _placed;
}

void TextRenderer::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, Color color,
                        TextAlignment alignment) {
  if (color.a == 0) return;
  for (const Placed& placed : Layout(text, box, pixelSize, alignment)) {
    SDL_SetTextureColorMod(placed.line->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(placed.line->texture, color.a);
    SDL_RenderCopy(_renderer, placed.line->texture, nullptr, &placed.target);
  }
}

SDL_Rect TextRenderer::Bounds(const std::string& text, const SDL_FRect& box, float pixelSize, TextAlignment alignment) {
  SDL_Rect bounds{0, 0, 0, 0};
  for (const Placed& placed : Layout(text, box, pixelSize, alignment)) {
    if (bounds.w == 0) {
      bounds = placed.target;
    } else {
      SDL_UnionRect(&bounds, &placed.target, &bounds);
    }
  }
  return bounds;
}

void TextRenderer::EndFrame(std::size_t budgetBytes) {
  ++_frame;
  if (_lineBytes > budgetBytes) {
    std::vector<std::map<std::tuple<std::string, int>, Line>::iterator> old;
    for (auto it = _lines.begin(); it != _lines.end(); ++it) {
      if (_frame - it->second.lastUsed > kKeepLineFrames) old.push_back(it);
    }
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
      if (_lineBytes <= budgetBytes) break;
      _lineBytes -= static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
      SDL_DestroyTexture(it->second.texture);
      _lines.erase(it);
    }
  }
  // A label popping in passes through many sizes; their faces go.
  std::erase_if(_fonts, [this](auto& entry) {
    if (_frame - entry.second.lastUsed <= kKeepFontFrames) return false;
    if (entry.second.font != nullptr) TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zr
