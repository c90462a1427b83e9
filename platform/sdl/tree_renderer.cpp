/*
 * Brings the target up to date by repainting only the rectangles that changed. Draw lets the
 * object tree collect the damage, then DrawArea paints each damaged rectangle back to front: it
 * walks the flattened item list, starts from the last item that covers the rectangle, leaves out
 * items that a later one hides, and hands the rest to DrawItem, which calls one method for each
 * kind of part. The shape methods end in plain fills or in tinted masks from the shape cache. They
 * share the view, which Draw sets before anything reads it, and the current clip, which is changed
 * through SetClip so that it matches the renderer while areas are drawn.
 */
#include "platform/sdl/tree_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/text_label.h"
#include "platform/engine/toggle.h"
#include "platform/sdl/shape_painter.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/widget_geometry.h"

namespace zr {

namespace {

// Opaque, and filled with blending off, so it replaces whatever the last frame left in an area.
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
// The caches keep up to this many screens' worth of pixels.
constexpr std::size_t kCachedScreens = 2;

// Scales only the opacity: alpha 200 at 0.5 becomes 100. Factors outside 0 to 1 are clamped first,
// so the cast to a byte cannot wrap.
Color Faded(Color color, float alpha) {
  color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(color.a) * std::clamp(alpha, 0.0f, 1.0f)));
  return color;
}

Uint8 Fade(float alpha) { return static_cast<Uint8>(std::lround(255 * std::clamp(alpha, 0.0f, 1.0f))); }

// A tint multiplies a colour channel by channel.
Color Multiply(Color a, Color b) {
  // Adding 127 before dividing rounds to nearest and keeps 255 neutral: 200 * 255 gives back 200,
  // and 128 * 128 gives 64.
  auto mul = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

// What a box clips: its pixels, rounded outwards on its far side.
SDL_Rect ClipOf(const SDL_FRect& rect) {
  return {static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)), static_cast<int>(std::ceil(rect.w)),
          static_cast<int>(std::ceil(rect.h))};
}

// Whole pixels at a texture's own size: copied, never resampled.
SDL_Rect Pixels(const SDL_FRect& rect) {
  // The size is rounded apart from the position, so a shape that moves by fractions of a pixel
  // keeps its width and height and asks the cache for the same mask.
  return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
          static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
}

// A small deterministic generator: a burst's particles keep their
// directions from frame to frame.
float NextUnit(std::uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
  state = state * 1664525u + 1013904223u;
  // The upper 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

// The sprites and the text renderer are held by reference and must outlive this object.
TreeRenderer::TreeRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& text)
    : _renderer(renderer), _sprites(sprites), _text(text), _shapes(renderer), _tree(text) {}

// True until the first Draw, as no view has been recorded yet. The font is compared too, because a
// switch to another file alters text without any change in the engine.
bool TreeRenderer::HasChanges(const Engine& engine, const CanvasView& view) const {
  return !_drawnView || !(*_drawnView == view) || engine.DrawnChanges() != _drawnChanges ||
         _text.FontInUse() != _drawnFont;
}

// The returned reference points into this object, and the next Draw may overwrite what it refers
// to.
const std::vector<SDL_Rect>& TreeRenderer::Draw(const Engine& engine, const CanvasView& view, bool everything) {
  // Another font (the last one stopped loading) sets every text anew.
  everything = everything || !_drawnView || !(*_drawnView == view) || _text.FontInUse() != _drawnFont;
  if (!everything && engine.DrawnChanges() == _drawnChanges) return _none;
  // Set before Build and all drawing: corner radii, text sizes and the cache budget are worked out
  // from it.
  _view = view;
  _damage.Reset(view.drawableWidth, view.drawableHeight);
  _tree.Build(engine, view, _damage, everything);
  if (everything) _damage.AddWholeFrame();
  // Recorded before any area is painted. If a font stops loading while text is being drawn, the
  // recorded one no longer matches, so the next HasChanges is true and the next Draw repaints
  // everything.
  _drawnView = view;
  _drawnChanges = engine.DrawnChanges();
  _drawnFont = _text.FontInUse();
  const std::vector<SDL_Rect>& areas = _damage.Rects();
  // Changes may draw nothing (an object moved while faded out).
  if (areas.empty()) return areas;
  // The renderer's clip was removed at the end of the last Draw, so the remembered one is stale.
  // Without the reset, SetClip could take an equal rectangle as already set and skip it.
  _currentClip.reset();
  for (const SDL_Rect& area : areas) DrawArea(area);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // Reached only after a Draw that painted something, so idle frames do not count towards the age
  // of cached entries. It follows the last area, so entries are not dropped between areas of one
  // frame.
  _text.EndFrame(CacheBudget());
  _shapes.EndFrame(CacheBudget());
  return areas;
}

// Bytes at four per pixel: a 1920 x 1080 target gives 2 * 4 * 1920 * 1080, about 16.6 million. The
// text and shape caches each get this whole amount.
std::size_t TreeRenderer::CacheBudget() const {
  return kCachedScreens * 4 * static_cast<std::size_t>(_view.drawableWidth) * static_cast<std::size_t>(_view.drawableHeight);
}

// Works in two passes: the first gathers the items that reach into the area, the second paints
// those that stay visible. Items are stored in draw order, so a higher index lies on top.
void TreeRenderer::DrawArea(const SDL_Rect& area) {
  SetClip(area);
  const std::vector<DrawnItem>& items = _tree.Items();
  // Drawing starts at the last object that covers the whole area (a screen's
  // background, usually), or with the canvas's plain ground.
  std::size_t first = 0;
  _inArea.clear();
  for (std::size_t i = 0; i < items.size();) {
    const DrawnItem& item = items[i];
    // When the whole subtree misses the area, the walk jumps past its last descendant. An item
    // that misses it by its own bounds alone is still stepped through, since its children may
    // reach in.
    if (!SDL_HasIntersection(&item.subtreeBounds, &area)) {
      i = item.subtreeEnd;
      continue;
    }
    if (SDL_HasIntersection(&item.bounds, &area)) {
      std::optional<SDL_Rect> core = OpaqueCore(item, area);
      if (core && SDL_RectEquals(&*core, &area)) {
        // Everything gathered so far lies under this item and is dropped. The index is stored plus
        // one, so that 0 can mean that no item covers the area.
        first = i + 1;
        _inArea.clear();
      } else {
        _inArea.push_back({static_cast<std::uint32_t>(i), core.value_or(SDL_Rect{0, 0, 0, 0})});
      }
    }
    ++i;
  }
  if (first > 0) {
    DrawItem(items[first - 1], area);
  } else {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, kCanvasGround.r, kCanvasGround.g, kCanvasGround.b, kCanvasGround.a);
    SDL_RenderFillRect(_renderer, &area);
  }
  for (std::size_t k = 0; k < _inArea.size(); ++k) {
    const DrawnItem& item = items[_inArea[k].index];
    if (!HiddenByLater(item, k, area)) DrawItem(item, area);
  }
}

// One later core must hold all of the item's visible pixels; two that cover it only together do
// not count. An item showing at 10,10 with size 20 x 20 is hidden by a core at 0,0 of 50 x 100, as
// 30 <= 50 and 30 <= 100. An empty core hides nothing.
bool TreeRenderer::HiddenByLater(const DrawnItem& item, std::size_t position, const SDL_Rect& area) const {
  SDL_Rect shown{};
  SDL_IntersectRect(&item.bounds, &area, &shown);
  for (std::size_t k = position + 1; k < _inArea.size(); ++k) {
    const SDL_Rect& core = _inArea[k].core;
    if (core.w > 0 && shown.x >= core.x && shown.y >= core.y && shown.x + shown.w <= core.x + core.w &&
        shown.y + shown.h <= core.y + core.h) {
      return true;
    }
  }
  return false;
}

// Errs on the side of nothing: a missed core costs only extra drawing, while one too large would
// leave out items that should show through.
std::optional<SDL_Rect> TreeRenderer::OpaqueCore(const DrawnItem& item, const SDL_Rect& area) const {
  // Looking at the first part is enough, since the item's other parts are painted over it and
  // cannot uncover what lies below. The item must have at least one part.
  if (item.alpha < 1 || item.parts->front().kind != DrawnPartKind::Image) return std::nullopt;
  const auto& image = *static_cast<const Image*>(item.parts->front().component);
  // A picture may have transparent pixels, so only plain styled shapes count.
  if (image.GetColor().a != 255 || _sprites.Texture(image.Sprite()) != nullptr) return std::nullopt;
  SpriteStyle style = _sprites.StyleOf(image.Sprite());
  bool opaque = style.fill.a == 255 && (!style.fillBottom || style.fillBottom->a == 255) &&
                (!style.outline || style.outline->a == 255);
  // A rounded gradient is a texture of its own; only plain rounded boxes count.
  bool plainRounded = style.shape == SpriteShape::RoundedRectangle && !style.fillBottom;
  if (!opaque || !(style.shape == SpriteShape::Rectangle || plainRounded)) return std::nullopt;
  // The pixels inside the rectangle whichever way it is rounded when filled;
  // of a rounded box, the band between its corners, full height.
  const SDL_FRect& rect = item.rect;
  // Rounds inwards: from 10.4 with width 20.2 the core spans 11 to 30, while the fill may start at
  // 10.
  int left = static_cast<int>(std::ceil(rect.x)), top = static_cast<int>(std::ceil(rect.y));
  int right = static_cast<int>(std::floor(rect.x + rect.w)), bottom = static_cast<int>(std::floor(rect.y + rect.h));
  if (plainRounded) {
    // Rounded up with one pixel to spare, because the drawn radius is rounded to nearest: 14.3 is
    // drawn as 14 but takes 16 pixels off each side.
    int corner = static_cast<int>(std::ceil(CornerRadius(rect))) + 1;
    left += corner;
    right -= corner;
  }
  // A box narrower than its two corners gets a negative width here. SDL treats that as empty, so
  // the intersection fails and no core is reported.
  SDL_Rect core{left, top, right - left, bottom - top}, inArea{};
  if (item.clipped && !SDL_IntersectRect(&core, &item.clip, &core)) return std::nullopt;
  if (!SDL_IntersectRect(&core, &area, &inArea)) return std::nullopt;
  return inArea;
}

// The clip is worked out anew from the area for each item, so a narrow clip does not carry over to
// the next one. Each cast relies on the part's kind matching its component's real type.
void TreeRenderer::DrawItem(const DrawnItem& item, const SDL_Rect& area) {
  SDL_Rect clip = area;
  if (item.clipped && !SDL_IntersectRect(&item.clip, &area, &clip)) return;
  SetClip(clip);
  for (const DrawnPart& part : *item.parts) {
    switch (part.kind) {
      case DrawnPartKind::Image:
        DrawImage(*static_cast<const Image*>(part.component), item.rect, item.scale, item.alpha);
        break;
      case DrawnPartKind::Label:
        DrawLabel(*static_cast<const TextLabel*>(part.component), item.rect, item.scale, item.alpha);
        break;
      case DrawnPartKind::Slider:
        DrawSlider(*static_cast<const Slider*>(part.component), item.rect, item.alpha);
        break;
      case DrawnPartKind::Toggle:
        DrawToggle(*static_cast<const Toggle*>(part.component), item.rect, item.alpha);
        break;
      case DrawnPartKind::InputField:
        DrawInputField(*static_cast<const InputField*>(part.component), item.rect, item.alpha);
        break;
      case DrawnPartKind::Particles:
        DrawParticles(*static_cast<const ParticleBurst*>(part.component), item.centre, item.scale, item.alpha);
        break;
    }
  }
}

// Accepts negative sizes, as on a mirrored object: a corner at 100 with extent -40 becomes x 60
// and width 40.
SDL_FRect TreeRenderer::ToDrawable(Vec2 centre, Vec2 size) const {
  Vec2 topLeft = _view.CanvasToDrawable(centre - size / 2);
  Vec2 extent = size * _view.scale;
  return {std::min(topLeft.x, topLeft.x + extent.x), std::min(topLeft.y, topLeft.y + extent.y), std::abs(extent.x),
          std::abs(extent.y)};
}

void TreeRenderer::DrawImage(const Image& image, const SDL_FRect& rect, float scale, float alpha) {
  Color color = Faded(image.GetColor(), alpha);
  if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  if (SDL_Texture* texture = _sprites.Texture(image.Sprite())) {
    // Tints stay on a texture between copies, so colour and alpha are both set before each use.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
    return;
  }
  SpriteStyle style = _sprites.StyleOf(image.Sprite());
  float radius = CornerRadius(rect);
  SDL_FRect inside = rect;
  if (style.outline && style.outlineWidth > 0) {
    // The rim keeps its width on a scaled object; the inner corners stay concentric.
    float rim = std::min({style.outlineWidth * scale * _view.scale, rect.w / 2, rect.h / 2});
    inside = {rect.x + rim, rect.y + rim, rect.w - 2 * rim, rect.h - 2 * rim};
    float innerRadius = std::max(radius - rim, 0.0f);
    // Under an opaque fill only the rim's band shows.
    bool opaqueFill = style.fillBottom ? style.fill.a == 255 && style.fillBottom->a == 255 && color.a == 255
                                       : Multiply(color, style.fill).a == 255;
    Color rimColor = Multiply(color, *style.outline);
    // The cheaper band is tried only for a rounded box under an opaque fill. Otherwise, or when
    // FillRim refuses, the full outer shape is painted in the rim colour and the fill goes on top.
    if (style.shape != SpriteShape::RoundedRectangle || !opaqueFill || !FillRim(rect, radius, inside, innerRadius, rimColor)) {
      FillShape(style.shape, rect, radius, rimColor);
    }
    radius = innerRadius;
  }
  if (style.fillBottom) {
    // The gradient takes the image's own colour without the fade, which is passed separately.
    // Mixing it in would ask for a new texture at each step of a fade.
    FillGradient(style.shape, inside, radius, Multiply(image.GetColor(), style.fill),
                 Multiply(image.GetColor(), *style.fillBottom), Fade(alpha));
  } else {
    FillShape(style.shape, inside, radius, Multiply(color, style.fill));
  }
}

bool TreeRenderer::FillRim(const SDL_FRect& outer, float outerRadius, const SDL_FRect& inner, float innerRadius,
                           Color color) {
  SDL_Rect o = Pixels(outer), i = Pixels(inner);
  int c = std::clamp(static_cast<int>(std::lround(outerRadius)), 0, std::min(o.w, o.h) / 2);
  int ic = std::clamp(static_cast<int>(std::lround(innerRadius)), 0, std::min(i.w, i.h) / 2);
  // The band works only where the outer corners hold the inner ones.
  if (i.w <= 0 || i.h <= 0 || i.x < o.x || i.y < o.y || i.x + i.w > o.x + o.w || i.y + i.h > o.y + o.h) return false;
  // The outer corner squares must reach past the inner curves, or pixels between them would stay
  // unpainted, and must be at least as wide as the rim, or the bands would overlap and a
  // translucent colour would blend twice. Rounding can break this for boxes that fit exactly
  // before it.
  if (i.x + ic > o.x + c || i.y + ic > o.y + c || o.x + o.w - c > i.x + i.w - ic || o.y + o.h - c > i.y + i.h - ic ||
      c < i.x - o.x || c < i.y - o.y || c < o.x + o.w - i.x - i.w || c < o.y + o.h - i.y - i.h) {
    return false;
  }
  SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
  // Top, bottom, left and right strips between the corners. An outer box of 100 x 60 at 0,0 with
  // radius 14 and a rim of 4 gives 72 x 4 at 14,0 and at 14,56, and 4 x 32 at 0,14 and at 96,14.
  const SDL_Rect band[4] = {{o.x + c, o.y, o.w - 2 * c, i.y - o.y},
                            {o.x + c, i.y + i.h, o.w - 2 * c, o.y + o.h - i.y - i.h},
                            {o.x, o.y + c, i.x - o.x, o.h - 2 * c},
                            {i.x + i.w, o.y + c, o.x + o.w - i.x - i.w, o.h - 2 * c}};
  SDL_RenderFillRects(_renderer, band, 4);
  BlendCorners(o, c, color);
  return true;
}

void TreeRenderer::BlendCorners(const SDL_Rect& box, int radius, Color color) {
  SDL_Texture* corners = radius > 0 ? _shapes.Corners(radius) : nullptr;
  if (corners == nullptr) return;
  SDL_SetTextureColorMod(corners, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(corners, color.a);
  // The texture holds the four corners as quarters of a square twice the radius wide. Bit 0 of k
  // picks the right side and bit 1 the bottom, for the source and the target alike.
  for (int k = 0; k < 4; ++k) {
    bool right = k % 2 == 1, bottom = k >= 2;
    SDL_Rect source{right ? radius : 0, bottom ? radius : 0, radius, radius};
    SDL_Rect piece{right ? box.x + box.w - radius : box.x, bottom ? box.y + box.h - radius : box.y, radius, radius};
    if (_currentClip && !SDL_HasIntersection(&piece, &*_currentClip)) continue;
    SDL_RenderCopy(_renderer, corners, &source, &piece);
  }
}

// The result is in drawable pixels. At view scale 1 a 200 x 100 box gets 14, while a 400 x 300 box
// would get 42 and is held at 36.
float TreeRenderer::CornerRadius(const SDL_FRect& rect) const {
  return std::min(std::min(rect.w, rect.h) * kCornerShare, kMaxCorner * _view.scale);
}

void TreeRenderer::FillShape(SpriteShape shape, const SDL_FRect& rect, Color color) {
  FillShape(shape, rect, CornerRadius(rect), color);
}

void TreeRenderer::FillShape(SpriteShape shape, const SDL_FRect& rect, float radius, Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  if (shape == SpriteShape::Rectangle) {
    FillRectangle(_renderer, rect, color);
    return;
  }
  SDL_Rect target = Pixels(rect);
  if (shape == SpriteShape::Ellipse) {
    SDL_Texture* mask = _shapes.Ellipse(target.w, target.h);
    if (mask == nullptr) {
      // Too large for a mask: filled directly.
      FillEllipse(_renderer, rect, color);
      return;
    }
    SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(mask, color.a);
    SDL_RenderCopy(_renderer, mask, nullptr, &target);
    return;
  }
  // A rounded box is even but for its corners (its straight edges lie on
  // pixel edges): its inside is filled, plain or blended, which costs less
  // than blending a mask, and only the corners are blended.
  int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(target.w, target.h) / 2);
  SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
  // The pieces do not overlap, so a translucent colour blends once per pixel. For 100 x 60 at 0,0
  // with radius 14 they are 72 x 60 in the middle and 14 x 32 on each side.
  const SDL_Rect fills[3] = {{target.x + r, target.y, target.w - 2 * r, target.h},
                             {target.x, target.y + r, r, target.h - 2 * r},
                             {target.x + target.w - r, target.y + r, r, target.h - 2 * r}};
  SDL_RenderFillRects(_renderer, fills, 3);
  BlendCorners(target, r, color);
}

void TreeRenderer::FillGradient(SpriteShape shape, const SDL_FRect& rect, float radius, Color top, Color bottom,
                                Uint8 fade) {
  if (rect.w <= 0 || rect.h <= 0 || fade == 0) return;
  SDL_Rect target = Pixels(rect);
  SDL_Texture* texture = nullptr;
  if (shape == SpriteShape::Rectangle) {
    // A rectangle's gradient varies only from top to bottom, so the strip depends on the height
    // and is repeated across any width.
    texture = _shapes.GradientStrip(target.h, top, bottom);
  } else if (shape == SpriteShape::Ellipse) {
    texture = _shapes.EllipseGradient(target.w, target.h, top, bottom);
  } else {
    texture = _shapes.RoundedGradient(target.w, target.h, static_cast<int>(std::lround(radius)), top, bottom);
  }
  if (texture == nullptr) {
    // Too large for a texture: the top colour alone.
    FillShape(shape, rect, radius, Faded(top, static_cast<float>(fade) / 255));
    return;
  }
  SDL_SetTextureAlphaMod(texture, fade);
  if (shape != SpriteShape::Rectangle) {
    SDL_RenderCopy(_renderer, texture, nullptr, &target);
    return;
  }
  // An opaque strip is copied without blending unless it fades; strips
  // outside the clip are not even queued.
  bool opaque = top.a == 255 && bottom.a == 255 && fade == 255;
  // Set on each use, because the strip is cached and an earlier use may have left the other mode
  // on it.
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  for (int x = target.x; x < target.x + target.w; x += ShapeCache::StripWidth) {
    // The last piece is cut to what remains: a target two and a half strips wide gets two whole
    // pieces and a half one, copied unscaled.
    SDL_Rect piece{x, target.y, std::min(ShapeCache::StripWidth, target.x + target.w - x), target.h};
    if (_currentClip && !SDL_HasIntersection(&piece, &*_currentClip)) continue;
    SDL_Rect source{0, 0, piece.w, piece.h};
    SDL_RenderCopy(_renderer, texture, &source, &piece);
  }
}

void TreeRenderer::DrawLabel(const TextLabel& label, const SDL_FRect& rect, float scale, float alpha) {
  const float toPixels = scale * _view.scale;
  // Sizes become drawable pixels: font size 20 on an object scaled 1.5 in a view scaled 2 is drawn
  // at 60.
  _text.Draw(label.Text(), rect, label.FontSize() * toPixels, label.MinFontSize() * toPixels,
             Faded(label.GetColor(), alpha), label.Alignment());
}

// The value is used as a share of the width. For 200 x 40 at 0,0 and value 0.25 the bar is 50 x 12
// at y 14 and the knob starts at x 30, centred on the bar's end. Near either end the knob reaches
// up to half its width beyond the box.
void TreeRenderer::DrawSlider(const Slider& slider, const SDL_FRect& rect, float alpha) {
  float barHeight = rect.h * 0.3f;
  SDL_FRect filled{rect.x, rect.y + (rect.h - barHeight) / 2, rect.w * slider.Value(), barHeight};
  FillShape(SpriteShape::RoundedRectangle, filled, Faded(kAccent, alpha));
  SDL_FRect knob{rect.x + rect.w * slider.Value() - rect.h / 2, rect.y, rect.h, rect.h};
  FillShape(SpriteShape::Ellipse, knob, Faded(Color{255, 255, 255, 255}, alpha));
}

void TreeRenderer::DrawToggle(const Toggle& toggle, const SDL_FRect& rect, float alpha) {
  float knobSize = rect.h * 0.8f;
  // The gap above and below the knob is also kept at the side: in an 80 x 40 box the knob is 32
  // wide and sits at x 4 when off and 44 when on.
  float inset = (rect.h - knobSize) / 2;
  float x = toggle.IsOn() ? rect.x + rect.w - inset - knobSize : rect.x + inset;
  SDL_FRect knob{x, rect.y + inset, knobSize, knobSize};
  FillShape(SpriteShape::Ellipse, knob, Faded(toggle.IsOn() ? kAccent : kOff, alpha));
}

void TreeRenderer::DrawInputField(const InputField& field, const SDL_FRect& rect, float alpha) {
  const SDL_FRect inner = FieldTextBox(rect);
  const float pixels = FieldTextPixels(rect);
  const float caretWidth = std::max(2.0f, pixels * 0.08f);
  if (field.Text().empty() && !field.Placeholder().empty()) {
    _text.Draw(field.Placeholder(), inner, pixels, pixels, Faded(kPlaceholder, alpha), TextAlignment::Left);
  }
  // A text longer than the box scrolls so that the caret stays in view; the
  // box is as wide as the text, so it is never wrapped.
  const float caretX = _text.Width(field.Text().substr(0, field.CaretByte()), pixels);
  // With 200 pixels of room, a caret at 230 and 4 wide shifts the text by 34, so the caret ends
  // exactly at the right edge. Shorter texts are not shifted.
  const float shift = std::max(0.0f, caretX + caretWidth - inner.w);
  // Kept so that the clip can be put back at the end; parts of the same item drawn later rely on
  // it.
  const SDL_Rect outside = _currentClip.value_or(SDL_Rect{0, 0, _view.drawableWidth, _view.drawableHeight});
  SDL_Rect clip{0, 0, 0, 0};
  const SDL_Rect box = ClipOf(inner);
  if (!SDL_IntersectRect(&outside, &box, &clip)) return;
  SetClip(clip);
  SDL_FRect line{inner.x - shift, inner.y, std::max(inner.w, _text.Width(field.Text(), pixels) + caretWidth), inner.h};
  _text.Draw(field.Text(), line, pixels, pixels, Faded(kFieldText, alpha), TextAlignment::Left);
  if (field.IsFocused()) {
    const float height = pixels * 1.1f;
    FillRectangle(_renderer, {line.x + caretX, rect.y + (rect.h - height) / 2, caretWidth, height},
                  Faded(kFieldText, alpha));
  }
  SetClip(outside);
}

// The burst stores no particles: each draw starts again from the seed and takes three numbers per
// particle, for angle, reach and size. Changing their number or order changes every burst's look.
// At progress 0.5 a particle is half way out, at 75% of its size and half its opacity.
void TreeRenderer::DrawParticles(const ParticleBurst& burst, Vec2 centre, float scale, float alpha) {
  float progress = burst.Progress();
  std::uint32_t state = burst.Seed();
  Color color = Faded(burst.GetColor(), alpha * (1 - progress));
  for (int i = 0; i < burst.Count(); ++i) {
    float angle = NextUnit(state) * 6.2831853f;
    float reach = (kParticleReach + kParticleReachSpread * NextUnit(state)) * scale;
    float size = (kParticleSize + kParticleSizeSpread * NextUnit(state)) * scale * (1 - 0.5f * progress);
    Vec2 at = centre + Vec2{std::cos(angle), std::sin(angle)} * (reach * progress);
    FillShape(SpriteShape::Ellipse, ToDrawable(at, {size, size}), color);
  }
}

// Skips the SDL call when the clip is unchanged. This holds only while _currentClip matches the
// renderer, so code that sets the renderer's clip directly must also reset it before the next
// call.
void TreeRenderer::SetClip(const SDL_Rect& clip) {
  if (_currentClip && SDL_RectEquals(&clip, &*_currentClip)) return;
  _currentClip = clip;
  SDL_RenderSetClipRect(_renderer, &clip);
}

}  // namespace zr
