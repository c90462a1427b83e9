#pragma once

#include <SDL.h>

#include <optional>

#include "platform/engine/color.h"
#include "platform/engine/vec2.h"
#include "platform/sdl/canvas_view.h"
#include "platform/sdl/shape_cache.h"
#include "platform/sdl/sprite_library.h"

namespace zr {

class Engine;
class GameObject;
class Image;
class InputField;
class ParticleBurst;
class Slider;
class TextLabel;
class TextRenderer;
class Toggle;

// Draws the engine's active object tree onto the renderer's current target:
// top-level objects in draw order (Engine::DrawOrderRoots), each object's
// components before its children, children in sibling order. Positions and
// sizes follow RectTransform (centre pivot, y down, scales multiplied down
// the chain); alpha multiplies down HitGroups; a scroll view (a HitClip)
// clips what lies below it. Images are pictures or shapes (SpriteLibrary),
// labels are text (TextRenderer); sliders, toggles, input fields and particle
// bursts draw their state over their object. A button that is not
// interactable draws itself and everything below it dimmed.
class TreeRenderer {
 public:
  TreeRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& text);

  // Clears the target to a plain ground, then draws every root.
  void Draw(const Engine& engine, const CanvasView& view);

 private:
  struct Place {
    Vec2 position;  // world centre, canvas units
    Vec2 scale{1, 1};
    float alpha = 1;
    std::optional<SDL_Rect> clip;
  };

  void DrawObject(const GameObject& object, Place parent);
  SDL_FRect ToDrawable(Vec2 centre, Vec2 size) const;
  void DrawImage(const Image& image, const SDL_FRect& rect, float scale, float alpha);
  void DrawLabel(const TextLabel& label, const SDL_FRect& rect, float scale, float alpha);
  void DrawSlider(const Slider& slider, const SDL_FRect& rect, float alpha);
  void DrawToggle(const Toggle& toggle, const SDL_FRect& rect, float alpha);
  void DrawInputField(const InputField& field, const SDL_FRect& rect, float alpha, const std::optional<SDL_Rect>& clip);
  void DrawParticles(const ParticleBurst& burst, Vec2 centre, float scale, float alpha);
  void FillShape(SpriteShape shape, const SDL_FRect& rect, Color color);
  // `bottom`: a vertical gradient from `top`. `radius` in drawable pixels.
  void FillShape(SpriteShape shape, const SDL_FRect& rect, float radius, Color top, std::optional<Color> bottom);
  float CornerRadius(const SDL_FRect& rect) const;
  void SetClip(const std::optional<SDL_Rect>& clip);

  SDL_Renderer* _renderer;
  SpriteLibrary& _sprites;
  TextRenderer& _text;
  ShapeCache _shapes;
  CanvasView _view;
  std::optional<SDL_Rect> _currentClip;
};

}  // namespace zr
