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
    std::string current;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = std::min(line.find(' ', start), line.size());
      std::string word = line.substr(start, end - start);
      std::string candidate = current.empty() ? word : current + " " + word;
      int measured = 0;
      if (TTF_Font* font = Font(pixelSize)) TTF_SizeUTF8(font, candidate.c_str(), &measured, nullptr);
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

bool TextRenderer::LaidOut(const std::string& text, int pixelSize, float width, std::vector<const Line*>& lines) {
  lines.clear();
  const std::size_t font = _current;
  for (const std::string& part : Wrapped(text, pixelSize, width)) {
    lines.push_back(part.empty() ? nullptr : Rendered(part, pixelSize));
  }
  return _current == font && HasFont();
}

void TextRenderer::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, Color color,
                        TextAlignment alignment) {
  if (!HasFont() || text.empty() || color.a == 0) return;
  // Drawn at its exact pixel size, never scaled: crisp, and cheap to copy.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
  std::vector<const Line*> lines;
  // A font that stops loading drops every rendered line and gives way to the
  // next: the lines are laid out again with that one.
  if (!LaidOut(text, size, box.w, lines) && !LaidOut(text, size, box.w, lines)) return;
  float total = 0;
  for (const Line* line : lines) {
    total += line != nullptr ? static_cast<float>(line->height) : static_cast<float>(size) * 1.2f;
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

void TextRenderer::EndFrame() {
  ++_frame;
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
