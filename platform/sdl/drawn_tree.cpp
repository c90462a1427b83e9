/*
 * Flattens the active object tree into a list of drawn items, parents before their children, and
 * reports to FrameDamage the pixels that differ from the previous Build. Visit passes position,
 * scale, opacity and clip downwards and returns the area a subtree covers. A record for each
 * object slot remembers what was last drawn there, so that an unchanged subtree is copied from the
 * previous list by Reuse and a scrolled-out one is skipped through MovedReach. The build number
 * ties this together: marks in _seen tell what was drawn this time, last time or earlier.
 */
#include "platform/sdl/drawn_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/text_label.h"
#include "platform/engine/toggle.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/widget_geometry.h"

namespace zr {

namespace {

// A button that cannot be pressed shows at this share of its opacity: plainly
// dimmed, its caption (EQUIPPED, PLAYED) still readable.
constexpr float kDisabledAlpha = 0.6f;

bool Empty(const SDL_Rect& rect) { return rect.w <= 0 || rect.h <= 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  // An empty rectangle must not count, or one at the origin would stretch the union to the
  // top-left corner.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  SDL_Rect both{};
  SDL_UnionRect(&a, &b, &both);
  return both;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both{};
  if (!SDL_IntersectRect(&a, &b, &both)) return {0, 0, 0, 0};
  return both;
}

// Every pixel a rectangle drawn at `rect` may touch: rounded outwards, with a
// pixel more on each side for smooth edges and filtering.
SDL_Rect Outward(const SDL_FRect& rect) {
  // Written as a negation so that a NaN size also ends here, before the casts to int. For x 10.4
  // and width 5, the result runs from 9 to 17.
  if (!(rect.w > 0 && rect.h > 0)) return {0, 0, 0, 0};
  int left = static_cast<int>(std::floor(rect.x)) - 1, top = static_cast<int>(std::floor(rect.y)) - 1;
  int right = static_cast<int>(std::ceil(rect.x + rect.w)) + 1, bottom = static_cast<int>(std::ceil(rect.y + rect.h)) + 1;
  return {left, top, right - left, bottom - top};
}

// What a scroll view shows of what lies below it.
SDL_Rect ClipOf(const SDL_FRect& rect) {
  return {static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)), static_cast<int>(std::ceil(rect.w)),
          static_cast<int>(std::ceil(rect.h))};
}

bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void DrawnTree::Build(const Engine& engine, const CanvasView& view, FrameDamage& damage, bool walkAll) {
  // A changed view alters the pixel places of the items, so subtrees kept from the previous Build
  // cannot be reused.
  _walkAll = walkAll || !(view == _view) || _build == 1;
  _view = view;
  _screen = {0, 0, view.drawableWidth, view.drawableHeight};
  // This must come before the visits: a mark equal to _build then means drawn in this Build, and
  // one less means drawn in the previous one.
  ++_build;
  // The old list is kept because Reuse copies from it and the loop at the end looks through it for
  // vanished objects.
  _items.swap(_previous);
  _items.clear();
  // A root's position is already its place on the canvas.
  for (const GameObject* root : engine.DrawOrderRoots()) Visit(*root, Place{}, false, damage);
  // Gone since the previous Build: destroyed, hidden, faded out, clipped away.
  for (const DrawnItem& item : _previous) {
    // An object that was not drawn this time still has its last drawn bounds in its record, so
    // these are the pixels to repaint.
    if (_seen[item.slot] != _build) damage.Add(_records[item.slot].bounds);
  }
}

// The extent returned has two parts: what shows after clipping, and the full reach without it.
// Ancestors need the second to judge later whether scrolling could bring the subtree into view.
DrawnTree::Extent DrawnTree::Visit(const GameObject& object, const Place& parent, bool forced, FrameDamage& damage) {
  if (!object.IsActive()) return {};
  const std::uint32_t slot = object.Id().index;
  Record& record = RecordFor(object, damage);
  const bool wasVisible = _seen[slot] + 1 == _build;
  const Place& from = record.from;
  // An unchanged subtree is not enough for reuse. What it shows also depends on the place
  // inherited from the parent, so a parent that moved, scaled, faded or changed its clip causes a
  // new walk.
  if (wasVisible && !forced && !_walkAll && record.subtreeVersion == object.SubtreeVersion() &&
      Same(from.position, parent.position) && Same(from.size, parent.size) && Same(from.scale, parent.scale) &&
      from.alpha == parent.alpha &&
      from.clipped == parent.clipped && Same(from.clip, parent.clip)) {
    return Reuse(slot);
  }
  const RectTransform& rect = object.rectTransform();
  const Vec2 position = parent.position + parent.scale * rect.Position();
  // Scrolled out of sight: it draws nothing, and is not even walked.
  if (parent.clipped && !_walkAll) {
    // This has to run before record.from is overwritten, since MovedReach compares it with the new
    // parent. Returning here leaves the record as the last full walk made it, so the next Build
    // can shift the same reach again.
    std::optional<SDL_Rect> reach = MovedReach(object, record, parent, position);
    if (reach && !SDL_HasIntersection(&*reach, &parent.clip)) return {{0, 0, 0, 0}, *reach};
  }
  record.from = parent;
  record.subtreeVersion = object.SubtreeVersion();
  // Stays false if the object turns out faded or clipped away below, because the children are not
  // walked then and their reach is not renewed.
  record.reachKnown = false;
  Place place = parent;
  place.position = position;
  place.size = rect.Size();
  place.scale = parent.scale * rect.Scale();
  place.alpha = AlphaOf(record, parent.alpha);
  // Faded out, or wholly outside a scroll view: nothing below shows either.
  if (place.alpha <= 0 || (place.clipped && Empty(place.clip))) return {};

  DrawnItem item{&record.parts, ToDrawable(place.position, place.size * place.scale), place.position,
                 std::abs(place.scale.y), place.alpha, place.clipped, place.clip};
  item.slot = slot;
  const bool moved = wasVisible && record.orderVersion != object.OrderVersion();
  const bool changed = !wasVisible || forced || moved || record.drawnVersion != object.DrawnVersion() ||
                       !Same(record.rect, item.rect) || record.scale != item.scale || record.alpha != item.alpha ||
                       record.clipped != item.clipped || !Same(record.clip, item.clip);
  if (changed) {
    // The old bounds are reported before they are overwritten and the new ones after, since a
    // moved object needs both areas repainted.
    if (wasVisible) damage.Add(record.bounds);
    record.reach = ReachOf(record, item);
    record.bounds = Intersection(item.clipped ? Intersection(record.reach, item.clip) : record.reach, _screen);
    damage.Add(record.bounds);
    record.drawnVersion = object.DrawnVersion();
    record.orderVersion = object.OrderVersion();
    record.rect = item.rect;
    record.scale = item.scale;
    record.alpha = item.alpha;
    record.clipped = item.clipped;
    record.clip = item.clip;
  }
  _seen[slot] = _build;
  item.bounds = record.bounds;
  // An index stays valid while the visits to the children append to _items.
  const auto index = static_cast<std::uint32_t>(_items.size());
  _itemOf[slot] = index;
  _items.push_back(item);

  Place below = place;
  // The object itself is drawn under the clip it inherited; only its children get the narrower
  // one. Nested clips intersect, so an inner one cannot show more than an outer one.
  if (record.clips) {
    below.clip = below.clipped ? Intersection(below.clip, ClipOf(item.rect)) : ClipOf(item.rect);
    below.clipped = true;
  }
  Extent subtree{item.bounds, record.reach};
  // A move in the draw order changes what lies above what all the way down.
  object.ForEachChild([&](const GameObject& child) {
    Extent extent = Visit(child, below, forced || moved, damage);
    subtree.shown = Union(subtree.shown, extent.shown);
    subtree.reach = Union(subtree.reach, extent.reach);
  });
  _items[index].subtreeBounds = subtree.shown;
  // One past the last descendant: the items from index up to this one are exactly the subtree,
  // which is what lets Reuse copy it as one block.
  _items[index].subtreeEnd = static_cast<std::uint32_t>(_items.size());
  record.subtreeReach = subtree.reach;
  // The reach is only meaningful together with the position it was measured at; MovedReach shifts
  // it by the difference.
  record.reachAt = place.position;
  record.reachVersion = object.SubtreeVersion();
  record.reachKnown = true;
  return subtree;
}

// Estimates where a subtree reaches after a pure move, without walking it. It gives nothing when
// the subtree itself or the parent's size or scale changed, since a shift would not describe that.
std::optional<SDL_Rect> DrawnTree::MovedReach(const GameObject& object, const Record& record, const Place& parent,
                                              Vec2 position) const {
  // The parent's size places anchored children, its scale sizes everything.
  if (!record.reachKnown || record.reachVersion != object.SubtreeVersion() || !Same(record.from.size, parent.size) ||
      !Same(record.from.scale, parent.scale)) {
    return std::nullopt;
  }
  const SDL_Rect& reach = record.subtreeReach;
  // Returned as it is, because the margins added below would turn an empty reach into one of a few
  // pixels.
  if (Empty(reach)) return reach;
  // Moved by a fraction of a pixel, an edge may round a pixel further either
  // way; a pixel more on each side for text set on whole pixels.
  const Vec2 shift = (position - record.reachAt) * _view.scale;
  // With a reach from 100 to 150 and a shift of 3.4, the left edge becomes 101 and the right edge
  // 156.
  const int left = reach.x + static_cast<int>(std::floor(shift.x)) - 2;
  const int top = reach.y + static_cast<int>(std::floor(shift.y)) - 2;
  const int right = reach.x + reach.w + static_cast<int>(std::ceil(shift.x)) + 2;
  const int bottom = reach.y + reach.h + static_cast<int>(std::ceil(shift.y)) + 2;
  return SDL_Rect{left, top, right - left, bottom - top};
}

// Copies the block of a subtree that was drawn in the previous Build and reports no damage. The
// caller must have checked that nothing in it changed.
DrawnTree::Extent DrawnTree::Reuse(std::uint32_t slot) {
  // Still the index in the previous list; the loop below overwrites it with the new one.
  const std::uint32_t from = _itemOf[slot];
  const std::uint32_t to = static_cast<std::uint32_t>(_items.size());
  const std::uint32_t end = _previous[from].subtreeEnd;
  _items.insert(_items.end(), _previous.begin() + from, _previous.begin() + end);
  for (std::uint32_t i = to; i < _items.size(); ++i) {
    DrawnItem& item = _items[i];
    // A block that moves from index 10 to 7 turns an end of 14 into 11.
    item.subtreeEnd = item.subtreeEnd - from + to;
    // Without this mark, Build would take the copied items for vanished ones and the next Build
    // would not see them as visible.
    _seen[item.slot] = _build;
    _itemOf[item.slot] = i;
  }
  return {_items[to].subtreeBounds, _records[slot].subtreeReach};
}

DrawnTree::Record& DrawnTree::RecordFor(const GameObject& object, FrameDamage& damage) {
  const ObjectId id = object.Id();
  if (id.index >= _records.size()) {
    _records.resize(id.index + 1);
    _seen.resize(id.index + 1, 0);
    _itemOf.resize(id.index + 1, 0);
  }
  Record& record = _records[id.index];
  // Slots are reused, so the index alone does not identify an object; the full ID does.
  if (record.id != id) {
    // The slot's earlier object was freed and its pixels may still show.
    if (_seen[id.index] + 1 == _build) damage.Add(record.bounds);
    record = Record{};
    record.id = id;
    // The new object must count as newly shown, not as a changed version of the one before it.
    _seen[id.index] = 0;
  }
  // Components are never removed, so a count that grew means new ones.
  if (record.componentCount != object.Components().size()) Sort(object, record);
  return record;
}

// Sorts the components by kind once, so that AlphaOf and ReachOf can use static_cast on the lists.
// Those casts are valid only because of the dynamic_cast checks here.
void DrawnTree::Sort(const GameObject& object, Record& record) {
  record.parts.clear();
  record.groups.clear();
  record.buttons.clear();
  record.clips = false;
  for (const auto& component : object.Components()) {
    const Component* part = component.get();
    if (dynamic_cast<const HitGroup*>(part) != nullptr) record.groups.push_back(part);
    if (dynamic_cast<const Button*>(part) != nullptr) record.buttons.push_back(part);
    if (dynamic_cast<const HitClip*>(part) != nullptr) record.clips = true;
    if (dynamic_cast<const Image*>(part) != nullptr) record.parts.push_back({DrawnPartKind::Image, part});
    if (dynamic_cast<const TextLabel*>(part) != nullptr) record.parts.push_back({DrawnPartKind::Label, part});
    if (dynamic_cast<const Slider*>(part) != nullptr) record.parts.push_back({DrawnPartKind::Slider, part});
    if (dynamic_cast<const Toggle*>(part) != nullptr) record.parts.push_back({DrawnPartKind::Toggle, part});
    if (dynamic_cast<const InputField*>(part) != nullptr) record.parts.push_back({DrawnPartKind::InputField, part});
    if (dynamic_cast<const ParticleBurst*>(part) != nullptr) record.parts.push_back({DrawnPartKind::Particles, part});
  }
  record.componentCount = object.Components().size();
}

// The factors multiply: under a parent at 1, a group at 0.5 and a disabled button give 0.3. The
// result is handed on to the children, so a disabled button dims its caption too.
float DrawnTree::AlphaOf(const Record& record, float parentAlpha) {
  float alpha = parentAlpha;
  for (const Component* group : record.groups) alpha *= static_cast<const HitGroup*>(group)->Alpha();
  for (const Component* button : record.buttons) {
    if (!static_cast<const Button*>(button)->Interactable()) alpha *= kDisabledAlpha;
  }
  return alpha;
}

// The union of what the parts may paint, before any clipping. It depends on the parts as well as
// on the item's rectangle, since a slider, a text or particles are measured by rules of their own.
SDL_Rect DrawnTree::ReachOf(const Record& record, const DrawnItem& item) {
  SDL_Rect bounds{0, 0, 0, 0};
  for (const DrawnPart& part : record.parts) {
    switch (part.kind) {
      case DrawnPartKind::Image:
      case DrawnPartKind::Toggle:
        bounds = Union(bounds, Outward(item.rect));
        break;
      case DrawnPartKind::Label: {
        const auto& label = *static_cast<const TextLabel*>(part.component);
        // Font sizes are in canvas units of the object: size 40 at object scale 0.5 and view scale
        // 2 is 40 pixels.
        const float toPixels = item.scale * _view.scale;
        bounds = Union(bounds, _text.Bounds(label.Text(), item.rect, label.FontSize() * toPixels,
                                            label.MinFontSize() * toPixels, label.Alignment()));
        break;
      }
      case DrawnPartKind::Slider:
        bounds = Union(bounds, Outward(SliderReach(item.rect)));
        break;
      case DrawnPartKind::InputField: {
        // Its text and caret are clipped to its box; the placeholder fits it.
        const auto& field = *static_cast<const InputField*>(part.component);
        bounds = Union(bounds, Outward(item.rect));
        bounds = Union(bounds, _text.Bounds(field.Placeholder(), FieldTextBox(item.rect), FieldTextPixels(item.rect),
                                            FieldTextPixels(item.rect), TextAlignment::Left));
        break;
      }
      case DrawnPartKind::Particles: {
        // A radius around the object's centre, including half a particle's size; the object's own
        // rectangle plays no part. The square below is twice as wide.
        float reach = (kParticleReach + kParticleReachSpread + (kParticleSize + kParticleSizeSpread) / 2) * item.scale;
        bounds = Union(bounds, Outward(ToDrawable(item.centre, {2 * reach, 2 * reach})));
        break;
      }
    }
  }
  // Text bounds are exact; give them the same margin as the rest.
  if (!Empty(bounds)) bounds = {bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2};
  return bounds;
}

SDL_FRect DrawnTree::ToDrawable(Vec2 centre, Vec2 size) const {
  // At view scale 1, centre 100 and size -40 give a corner at 120 and an extent of -40, which
  // becomes a box from 80 with width 40.
  Vec2 topLeft = _view.CanvasToDrawable(centre - size / 2);
  Vec2 extent = size * _view.scale;
  // Negative scales (a flip) still cover the same box.
  return {std::min(topLeft.x, topLeft.x + extent.x), std::min(topLeft.y, topLeft.y + extent.y), std::abs(extent.x),
          std::abs(extent.y)};
}

}  // namespace zr
