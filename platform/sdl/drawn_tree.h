#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/vec2.h"
#include "platform/sdl/canvas_view.h"
#include "platform/sdl/frame_damage.h"

namespace zr {

class Component;
class Engine;
class GameObject;
class TextRenderer;

// What one component of an object draws.
enum class DrawnPartKind { Image, Label, Slider, Toggle, InputField, Particles };
struct DrawnPart {
  DrawnPartKind kind;
  const Component* component;  // of that kind
};

// One visible object as the tree renderer draws it this frame.
struct DrawnItem {
  const std::vector<DrawnPart>* parts;  // in the order added to the object
  SDL_FRect rect;                       // its rectangle, drawable pixels
  Vec2 centre;                          // its world centre, canvas units
  float scale = 1;                      // its world scale (y), for text, rims and particles
  float alpha = 1;                      // through its groups and dimmed buttons
  bool clipped = false;                 // inside a scroll view:
  SDL_Rect clip{0, 0, 0, 0};            // what the view shows, drawable pixels
  SDL_Rect bounds{0, 0, 0, 0};          // every pixel its parts may touch; empty: none
  SDL_Rect subtreeBounds{0, 0, 0, 0};   // the same for it and everything below it
  std::uint32_t subtreeEnd = 0;         // index past its last descendant
  std::uint32_t slot = 0;               // its object's slot (ObjectId::index)
};

// The engine's tree as the tree renderer draws it: top-level objects in draw
// order (Engine::DrawOrderRoots), each object before its children, children
// in sibling order; positions and sizes follow RectTransform (centre pivot,
// y down, scales multiplied down the chain), alpha multiplies down HitGroups
// and dims below a button that cannot be pressed, and a scroll view (a
// HitClip) clips what lies below it. Objects faded out or clipped away are
// left out with what lies below them.
//
// Each Build compares every visible object with what the previous Build saw
// of it: its drawn and order versions (GameObject::DrawnVersion), rectangle,
// scale, alpha and clip. The pixels of every object that changed, appeared
// or went (before and after) are the frame's damage; a change in the draw
// order damages the moved object and everything below it. A subtree whose
// version and place from above are as before is not walked: its items are
// copied from the previous Build, a few nanoseconds an object. Components
// are sorted by kind once per object.
class DrawnTree {
 public:
  explicit DrawnTree(TextRenderer& text) : _text(text) {}

  // Walks the tree and adds the damage since the previous Build to `damage`.
  // `walkAll` walks every subtree, changed or not (a whole redraw from
  // nothing but the tree).
  void Build(const Engine& engine, const CanvasView& view, FrameDamage& damage, bool walkAll = false);
  // This Build's objects in draw order.
  const std::vector<DrawnItem>& Items() const { return _items; }

 private:
  struct Place {
    Vec2 position;  // world centre, canvas units
    Vec2 size;      // the local size (anchored children follow it)
    Vec2 scale{1, 1};
    float alpha = 1;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
  };
  // What the previous Build saw of one object, by its slot index.
  struct Record {
    ObjectId id;
    std::uint32_t drawnVersion = 0;
    std::uint32_t orderVersion = 0;
    std::uint32_t subtreeVersion = 0;
    Place from;  // what it got from above
    std::size_t componentCount = 0;
    SDL_FRect rect{0, 0, 0, 0};
    float scale = 1;
    float alpha = 1;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Rect bounds{0, 0, 0, 0};
    std::vector<DrawnPart> parts;
    std::vector<const Component*> groups;   // HitGroups: alpha
    std::vector<const Component*> buttons;  // Buttons: dimmed when not pressable
    bool clips = false;                     // a HitClip: clips what lies below
  };

  // Returns the pixels the object and everything below it may touch.
  SDL_Rect Visit(const GameObject& object, const Place& parent, bool forced, FrameDamage& damage);
  // Copies the object's items from the previous Build.
  SDL_Rect Reuse(std::uint32_t slot);
  Record& RecordFor(const GameObject& object, FrameDamage& damage);
  static void Sort(const GameObject& object, Record& record);
  static float AlphaOf(const Record& record, float parentAlpha);
  SDL_Rect BoundsOf(const Record& record, const DrawnItem& item);
  SDL_FRect ToDrawable(Vec2 centre, Vec2 size) const;

  TextRenderer& _text;
  CanvasView _view;
  bool _walkAll = true;
  SDL_Rect _screen{0, 0, 0, 0};
  std::uint64_t _build = 1;     // slots start unseen (0 is never the previous Build)
  std::deque<Record> _records;  // a deque: items point into records while it grows
  // By slot, kept apart from the records so that copying a subtree touches
  // little memory: the Build that last saw it visible, and its item's index.
  std::vector<std::uint64_t> _seen;
  std::vector<std::uint32_t> _itemOf;
  std::vector<DrawnItem> _items;
  std::vector<DrawnItem> _previous;  // the previous Build's
};

}  // namespace zr
