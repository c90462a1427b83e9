#include "platform/sdl/tree_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/text_label.h"
#include "platform/engine/toggle.h"
#include "platform/sdl/shape_painter.h"
#include "platform/sdl/text_renderer.h"

namespace zr {

namespace {

constexpr Color kCanvasGround{238, 238, 238, 255};
constexpr Color kAccent{70, 150, 250, 255};
constexpr Color kOff{170, 170, 170, 255};
// An input field's text and its placeholder, on the field's light face.
constexpr Color kFieldText{30, 30, 30, 255};
constexpr Color kPlaceholder{105, 105, 110, 255};
// Rounded corners: this share of the shorter side, at most kMaxCorner canvas
// units, so a big panel keeps the same corners as a button.
constexpr float kCornerShare = 0.14f;
constexpr float kMaxCorner = 36;
// A button that cannot be pressed shows at this share of its opacity.
constexpr float kDisabledAlpha = 0.45f;

Color Faded(Color color, float alpha) {
  color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(color.a) * std::clamp(alpha, 0.0f, 1.0f)));
  return color;
}

// A tint multiplies a colour channel by channel.
Color Multiply(Color a, Color b) {
  auto mul = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

std::optional<SDL_Rect> Intersect(const std::optional<SDL_Rect>& outer, const SDL_FRect& inner) {
  SDL_Rect rect{static_cast<int>(std::floor(inner.x)), static_cast<int>(std::floor(inner.y)),
                static_cast<int>(std::ceil(inner.w)), static_cast<int>(std::ceil(inner.h))};
  if (!outer) return rect;
  SDL_Rect both{};
  if (!SDL_IntersectRect(&*outer, &rect, &both)) both = {0, 0, 0, 0};
  return both;
}

// A small deterministic generator: a burst's particles keep their
// directions from frame to frame.
float NextUnit(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& text)
    : _renderer(renderer), _sprites(sprites), _text(text), _shapes(renderer) {}

void TreeRenderer::Draw(const Engine& engine, const CanvasView& view) {
  _view = view;
  _currentClip.reset();
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The canvas covers the whole target; screens draw their own backgrounds over this.
  SDL_SetRenderDrawColor(_renderer, kCanvasGround.r, kCanvasGround.g, kCanvasGround.b, kCanvasGround.a);
  SDL_RenderClear(_renderer);
  for (const GameObject* root : engine.DrawOrderRoots()) {
    // A root's position is already its place on the canvas.
    DrawObject(*root, Place{});
  }
  SetClip(std::nullopt);
  _text.EndFrame();
  _shapes.EndFrame();
}

void TreeRenderer::DrawObject(const GameObject& object, Place parent) {
  if (!object.IsActive() || object.IsPendingDestroy()) return;
  const RectTransform& rect = object.rectTransform();
  Place place = parent;
  place.position = parent.position + parent.scale * rect.Position();
  place.scale = parent.scale * rect.Scale();
  Vec2 size = rect.Size() * place.scale;
  SDL_FRect drawn = ToDrawable(place.position, size);
  float uniformScale = std::abs(place.scale.y);
  for (const auto& component : object.Components()) {
    if (const auto* group = dynamic_cast<const HitGroup*>(component.get())) place.alpha *= group->Alpha();
    if (const auto* button = dynamic_cast<const Button*>(component.get()); button && !button->Interactable()) {
      place.alpha *= kDisabledAlpha;
    }
  }
  // Faded out, or wholly outside a scroll view: nothing below shows either.
  if (place.alpha <= 0 || (place.clip && (place.clip->w <= 0 || place.clip->h <= 0))) return;
  SetClip(place.clip);
  for (const auto& component : object.Components()) {
    const Component* part = component.get();
    if (const auto* image = dynamic_cast<const Image*>(part)) DrawImage(*image, drawn, uniformScale, place.alpha);
    if (const auto* label = dynamic_cast<const TextLabel*>(part)) DrawLabel(*label, drawn, uniformScale, place.alpha);
    if (const auto* slider = dynamic_cast<const Slider*>(part)) DrawSlider(*slider, drawn, place.alpha);
    if (const auto* toggle = dynamic_cast<const Toggle*>(part)) DrawToggle(*toggle, drawn, place.alpha);
    if (const auto* field = dynamic_cast<const InputField*>(part)) DrawInputField(*field, drawn, place.alpha, place.clip);
    if (const auto* burst = dynamic_cast<const ParticleBurst*>(part)) {
      DrawParticles(*burst, place.position, uniformScale, place.alpha);
    }
  }
  if (object.GetComponent<HitClip>() != nullptr) place.clip = Intersect(place.clip, drawn);
  for (const GameObject* child : object.Children()) DrawObject(*child, place);
}

SDL_FRect TreeRenderer::ToDrawable(Vec2 centre, Vec2 size) const {
  Vec2 topLeft = _view.CanvasToDrawable(centre - size / 2);
  Vec2 extent = size * _view.scale;
  // Negative scales (a flip) still cover the same box.
  return {std::min(topLeft.x, topLeft.x + extent.x), std::min(topLeft.y, topLeft.y + extent.y), std::abs(extent.x),
          std::abs(extent.y)};
}

void TreeRenderer::DrawImage(const Image& image, const SDL_FRect& rect, float scale, float alpha) {
  Color color = Faded(image.GetColor(), alpha);
  if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  if (SDL_Texture* texture = _sprites.Texture(image.Sprite())) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
    return;
  }
  SpriteStyle style = _sprites.StyleOf(image.Sprite());
  std::optional<Color> bottom;
  if (style.fillBottom) bottom = Multiply(color, *style.fillBottom);
  float radius = CornerRadius(rect);
  SDL_FRect inside = rect;
  if (style.outline && style.outlineWidth > 0) {
    FillShape(style.shape, rect, radius, Multiply(color, *style.outline), std::nullopt);
    // The rim keeps its width on a scaled object; the inner corners stay concentric.
    float rim = std::min({style.outlineWidth * scale * _view.scale, rect.w / 2, rect.h / 2});
    inside = {rect.x + rim, rect.y + rim, rect.w - 2 * rim, rect.h - 2 * rim};
    radius = std::max(radius - rim, 0.0f);
  }
  FillShape(style.shape, inside, radius, Multiply(color, style.fill), bottom);
}

float TreeRenderer::CornerRadius(const SDL_FRect& rect) const {
  return std::min(std::min(rect.w, rect.h) * kCornerShare, kMaxCorner * _view.scale);
}

void TreeRenderer::FillShape(SpriteShape shape, const SDL_FRect& rect, Color color) {
  FillShape(shape, rect, CornerRadius(rect), color, std::nullopt);
}

void TreeRenderer::FillShape(SpriteShape shape, const SDL_FRect& rect, float radius, Color top,
                             std::optional<Color> bottom) {
  if (rect.w <= 0 || rect.h <= 0) return;
  if (shape == SpriteShape::Rectangle) {
    bottom ? FillVerticalGradient(_renderer, rect, top, *bottom) : FillRectangle(_renderer, rect, top);
    return;
  }
  int width = static_cast<int>(std::lround(rect.w)), height = static_cast<int>(std::lround(rect.h));
  int corner = static_cast<int>(std::lround(radius));
  SDL_Texture* mask = shape == SpriteShape::Ellipse ? _shapes.Ellipse(width, height)
                                                    : _shapes.RoundedRectangle(width, height, corner);
  if (mask == nullptr) {
    // Too large for a mask: a plain fill of the top colour.
    shape == SpriteShape::Ellipse ? FillEllipse(_renderer, rect, top)
                                  : FillRoundedRectangle(_renderer, rect, static_cast<float>(corner), top);
    return;
  }
  // Whole pixels at the mask's own size: copied, never resampled.
  SDL_Rect target{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)), width, height};
  if (bottom) {
    FillMaskGradient(_renderer, mask, target, top, *bottom);
    return;
  }
  SDL_SetTextureColorMod(mask, top.r, top.g, top.b);
  SDL_SetTextureAlphaMod(mask, top.a);
  SDL_RenderCopy(_renderer, mask, nullptr, &target);
}

void TreeRenderer::DrawLabel(const TextLabel& label, const SDL_FRect& rect, float scale, float alpha) {
  const float toPixels = scale * _view.scale;
  _text.Draw(label.Text(), rect, label.FontSize() * toPixels, label.MinFontSize() * toPixels,
             Faded(label.GetColor(), alpha), label.Alignment());
}

void TreeRenderer::DrawSlider(const Slider& slider, const SDL_FRect& rect, float alpha) {
  float barHeight = rect.h * 0.3f;
  SDL_FRect filled{rect.x, rect.y + (rect.h - barHeight) / 2, rect.w * slider.Value(), barHeight};
  FillShape(SpriteShape::RoundedRectangle, filled, Faded(kAccent, alpha));
  SDL_FRect knob{rect.x + rect.w * slider.Value() - rect.h / 2, rect.y, rect.h, rect.h};
  FillShape(SpriteShape::Ellipse, knob, Faded(Color{255, 255, 255, 255}, alpha));
}

void TreeRenderer::DrawToggle(const Toggle& toggle, const SDL_FRect& rect, float alpha) {
  float knobSize = rect.h * 0.8f;
  float inset = (rect.h - knobSize) / 2;
  float x = toggle.IsOn() ? rect.x + rect.w - inset - knobSize : rect.x + inset;
  SDL_FRect knob{x, rect.y + inset, knobSize, knobSize};
  FillShape(SpriteShape::Ellipse, knob, Faded(toggle.IsOn() ? kAccent : kOff, alpha));
}

void TreeRenderer::DrawInputField(const InputField& field, const SDL_FRect& rect, float alpha,
                                  const std::optional<SDL_Rect>& clip) {
  SDL_FRect inner{rect.x + rect.h * 0.25f, rect.y, rect.w - rect.h * 0.5f, rect.h};
  const float pixels = rect.h * 0.4f;
  const float caretWidth = std::max(2.0f, pixels * 0.08f);
  if (field.Text().empty() && !field.Placeholder().empty()) {
    _text.Draw(field.Placeholder(), inner, pixels, pixels, Faded(kPlaceholder, alpha), TextAlignment::Left);
  }
  // A text longer than the box scrolls so that the caret stays in view; the
  // box is as wide as the text, so it is never wrapped.
  const float caretX = _text.Width(field.Text().substr(0, field.CaretByte()), pixels);
  const float shift = std::max(0.0f, caretX + caretWidth - inner.w);
  SetClip(Intersect(clip, inner));
  SDL_FRect line{inner.x - shift, inner.y, std::max(inner.w, _text.Width(field.Text(), pixels) + caretWidth), inner.h};
  _text.Draw(field.Text(), line, pixels, pixels, Faded(kFieldText, alpha), TextAlignment::Left);
  if (field.IsFocused()) {
    const float height = pixels * 1.1f;
    FillRectangle(_renderer, {line.x + caretX, rect.y + (rect.h - height) / 2, caretWidth, height},
                  Faded(kFieldText, alpha));
  }
  SetClip(clip);
}

void TreeRenderer::DrawParticles(const ParticleBurst& burst, Vec2 centre, float scale, float alpha) {
  float progress = burst.Progress();
  std::uint32_t state = burst.Seed();
  Color color = Faded(burst.GetColor(), alpha * (1 - progress));
  for (int i = 0; i < burst.Count(); ++i) {
    float angle = NextUnit(state) * 6.2831853f;
    float reach = (180 + 220 * NextUnit(state)) * scale;
    float size = (14 + 14 * NextUnit(state)) * scale * (1 - 0.5f * progress);
    Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * (reach * progress);
    FillShape(SpriteShape::Ellipse, ToDrawable(at, {size, size}), color);
  }
}

void TreeRenderer::SetClip(const std::optional<SDL_Rect>& clip) {
  if (clip.has_value() == _currentClip.has_value() && (!clip || SDL_RectEquals(&*clip, &*_currentClip))) return;
  _currentClip = clip;
  SDL_RenderSetClipRect(_renderer, clip ? &*clip : nullptr);
}

}  // namespace zr
