#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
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
// left out with what lies below them, and so is a subtree inside a scroll
// view that lies wholly outside what the view shows: the rows of a long
// list scrolled out of sight cost a few comparisons each, not a walk.
// Whether it lies outside is judged from where its pixels reached when it
// was last walked: a subtree that has not changed since and whose parent
// kept its size and scale has only moved (the list scrolled), so its reach
// moved with it.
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
  // `walkAll` walks every subtree, changed or not, clipped away or not (a
  // whole redraw from nothing but the tree).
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
    SDL_Rect reach{0, 0, 0, 0};  // the same, not clipped to a view or the screen
    // What it and everything below it reached, unclipped, when last walked
    // with its centre at `reachAt` (canvas units) and its SubtreeVersion at
    // `reachVersion`; unknown when that walk stopped at it.
    SDL_Rect subtreeReach{0, 0, 0, 0};
    Vec2 reachAt;
    std::uint32_t reachVersion = 0;
    bool reachKnown = false;
    std::vector<DrawnPart> parts;
    std::vector<const Component*> groups;   // HitGroups: alpha
    std::vector<const Component*> buttons;  // Buttons: dimmed when not pressable
    bool clips = false;                     // a HitClip: clips what lies below
  };

  // The pixels an object and everything below it may touch: `shown` as
  // clipped to its views and the screen, `reach` unclipped.
  struct Extent {
    SDL_Rect shown{0, 0, 0, 0};
    SDL_Rect reach{0, 0, 0, 0};
  };
  Extent Visit(const GameObject& object, const Place& parent, bool forced, FrameDamage& damage);
  // Copies the object's items from the previous Build.
  Extent Reuse(std::uint32_t slot);
  // Where the subtree's pixels reach now, from its last walk, when it has
  // only moved since (to `position`, canvas units); nullopt when unknown.
  std::optional<SDL_Rect> MovedReach(const GameObject& object, const Record& record, const Place& parent,
                                     Vec2 position) const;
  Record& RecordFor(const GameObject& object, FrameDamage& damage);
  static void Sort(const GameObject& object, Record& record);
  static float AlphaOf(const Record& record, float parentAlpha);
  // Every pixel the object's parts may touch, unclipped.
  SDL_Rect ReachOf(const Record& record, const DrawnItem& item);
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
