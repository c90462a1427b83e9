/*
 * Finds the picture or the code-drawn style for a sprite name. Texture looks in its map first and
 * calls Load only for a new name; StyleOf is independent of it and falls back on ShapeForName. The
 * library owns the textures and destroys them in its destructor, so it must go before the
 * renderer.
 */
#include "platform/sdl/sprite_library.h"

#include <SDL_image.h>

#include <array>
#include <system_error>

#include "platform/log.h"

namespace zr {

namespace {

bool HasWord(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// Asset names are ours, but a name never reaches outside the assets folder.
bool IsSafeAssetName(std::string_view name) {
  // A leading slash would make the joined path absolute and drop the assets folder. The dots count
  // anywhere, so "a..b" is refused as well.
  return !name.empty() && name.front() != '/' && !HasWord(name, "..") && !HasWord(name, "\\");
}

}  // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, std::filesystem::path assetsFolder)
    : _renderer(renderer), _assets(std::move(assetsFolder)) {}

SpriteLibrary::~SpriteLibrary() {
  for (auto& [name, texture] : _textures) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
}

SDL_Texture* SpriteLibrary::Texture(const std::string& name) {
  if (auto found = _textures.find(name); found != _textures.end()) return found->second;
  SDL_Texture* texture = Load(name);
  // Stores nullptr as well, so a file added later is not seen under a name already asked for.
  _textures.emplace(name, texture);
  return texture;
}

SDL_Texture* SpriteLibrary::Load(const std::string& name) const {
  if (!IsSafeAssetName(name)) return nullptr;
  std::filesystem::path file = _assets / (name + ".png");
  std::error_code error;
  // The error code keeps a failed lookup from throwing; it counts as no picture.
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  SDL_Texture* texture = IMG_LoadTexture(_renderer, file.string().c_str());
  if (texture == nullptr) {
    Log("Sprite " + file.string() + " could not be loaded: " + IMG_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SpriteStyle SpriteLibrary::StyleOf(const std::string& name) const {
  if (auto found = _styles.find(name); found != _styles.end()) return found->second;
  SpriteStyle guessed;
  guessed.shape = ShapeForName(name);
  return guessed;
}

SpriteShape SpriteLibrary::ShapeForName(std::string_view name) {
  // Only the last part of a path names the kind of thing.
  std::string_view leaf = name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
  static constexpr std::array kRound = {"circle", "dot", "knob", "coin", "ball", "particle"};
  static constexpr std::array kRounded = {"tile", "panel", "button", "socket", "bar", "key", "popup",
                                          "container", "continer", "card", "field", "tab", "slot", "badge",
                                          "box", "row", "frame"};
  // Round words win and match anywhere in the leaf: "coin_slot" is an ellipse, though "slot" is a
  // rounded word.
  for (const char* word : kRound) {
    if (HasWord(leaf, word)) return SpriteShape::Ellipse;
  }
  for (const char* word : kRounded) {
    if (HasWord(leaf, word)) return SpriteShape::RoundedRectangle;
  }
  return SpriteShape::Rectangle;
}

}  // namespace zr
