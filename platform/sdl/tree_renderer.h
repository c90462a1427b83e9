#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vec2.h"
#include "platform/sdl/canvas_view.h"
#include "platform/sdl/drawn_tree.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/shape_cache.h"
#include "platform/sdl/sprite_library.h"

namespace zr {

class Engine;
class Image;
class InputField;
class ParticleBurst;
class Slider;
class TextLabel;
class TextRenderer;
class Toggle;

// Keeps the frame on the renderer's current target up to date with the
// engine's active object tree (see DrawnTree for the order, places, alpha
// and clipping). Only what changed since the previous Draw is drawn again:
// each damaged rectangle is cleared to a plain ground (the canvas covers the
// whole target) and every object reaching into it is drawn clipped to it, so
// the target ends up as a whole redraw would leave it. Images are
// pictures or shapes (SpriteLibrary), labels are text (TextRenderer);
// sliders, toggles, input fields and particle bursts draw their state over
// their object.
class TreeRenderer {
 public:
  TreeRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& text);

  // False when Draw would draw nothing: nothing drawn changed in the engine
  // (Engine::DrawnChanges) and the view is the one drawn last.
  bool HasChanges(const Engine& engine, const CanvasView& view) const;
  // Draws what changed, or the whole frame when `everything` is set (a new
  // target, or sprites that now look different); the rectangles drawn, none
  // when the target already shows the tree.
  const std::vector<SDL_Rect>& Draw(const Engine& engine, const CanvasView& view, bool everything);

 private:
  void DrawArea(const SDL_Rect& area);
  // The part of `area` the item paints opaquely (nothing drawn before it
  // there shows), or nothing when that is not known.
  std::optional<SDL_Rect> OpaqueCore(const DrawnItem& item, const SDL_Rect& area) const;
  // True when an item drawn after the one at `position` of _inArea paints
  // all of its pixels in `area` opaquely.
  bool HiddenByLater(const DrawnItem& item, std::size_t position, const SDL_Rect& area) const;
  void DrawItem(const DrawnItem& item, const SDL_Rect& area);
  SDL_FRect ToDrawable(Vec2 centre, Vec2 size) const;
  void DrawImage(const Image& image, const SDL_FRect& rect, float scale, float alpha);
  void DrawLabel(const TextLabel& label, const SDL_FRect& rect, float scale, float alpha);
  void DrawSlider(const Slider& slider, const SDL_FRect& rect, float alpha);
  void DrawToggle(const Toggle& toggle, const SDL_FRect& rect, float alpha);
  void DrawInputField(const InputField& field, const SDL_FRect& rect, float alpha);
  void DrawParticles(const ParticleBurst& burst, Vec2 centre, float scale, float alpha);
  void FillShape(SpriteShape shape, const SDL_FRect& rect, Color color);
  // `radius` in drawable pixels.
  void FillShape(SpriteShape shape, const SDL_FRect& rect, float radius, Color color);
  // A vertical gradient from `top` to `bottom`, at `fade` of its opacity (a
  // fading object keeps its gradient's texture).
  void FillGradient(SpriteShape shape, const SDL_FRect& rect, float radius, Color top, Color bottom, Uint8 fade);
  // The rim of a rounded box whose inside an opaque fill will cover: its
  // band along the edges and its corners only. False (nothing drawn) when
  // the inner corners do not lie within the outer ones.
  bool FillRim(const SDL_FRect& outer, float outerRadius, const SDL_FRect& inner, float innerRadius, Color color);
  // The four corners of a rounded box of that radius, blended.
  void BlendCorners(const SDL_Rect& box, int radius, Color color);
  float CornerRadius(const SDL_FRect& rect) const;
  void SetClip(const SDL_Rect& clip);
  // What the caches may keep: a few screens' worth of pixels.
  std::size_t CacheBudget() const;

  SDL_Renderer* _renderer;
  SpriteLibrary& _sprites;
  TextRenderer& _text;
  ShapeCache _shapes;
  DrawnTree _tree;
  FrameDamage _damage;
  std::vector<SDL_Rect> _none;
  CanvasView _view;
  std::optional<CanvasView> _drawnView;
  std::uint64_t _drawnChanges = 0;
  std::size_t _drawnFont = 0;
  std::optional<SDL_Rect> _currentClip;
  // The items reaching into the area being drawn, in draw order, with what
  // each paints opaquely there (empty when nothing).
  struct AreaItem {
    std::uint32_t index;
    SDL_Rect core;
  };
  std::vector<AreaItem> _inArea;
};

}  // namespace zr
