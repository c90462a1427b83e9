// Pointer events: hit testing in draw order, hit groups, clicks, drags with
// movement in screen pixels, and drops reaching what lies under a dragged tile.

#include <gmock/gmock.h>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// A slot: notes what was dropped on it.
class Slot : public Component, public DropHandler {
 public:
  explicit Slot(std::vector<std::string>& journal) : _journal(journal) {}
  // Notes both ends of the drop, as in "drop:slotB from tile"; pointerDrag can be null, and then
  // "nothing" takes the place of the name.
  void OnDrop(const PointerEventData& data) override {
    _journal.push_back("drop:" + gameObject().Name() + " from " +
                       (data.pointerDrag != nullptr ? data.pointerDrag->Name() : "nothing"));
  }
  std::vector<std::string>& _journal;
};

// A tile dragged as the board's tiles are: it stops taking hits while
// dragged (unless told to keep them), follows the pointer in canvas units,
// and takes drops itself.
class Tile : public Slot, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  Tile(std::vector<std::string>& journal, bool passHitsWhileDragged)
      : Slot(journal), _passHits(passHitsWhileDragged) {}
  // The drag callbacks use this group without a null check, so Awake has to run before a drag can
  // begin.
  void Awake() override { _group = &gameObject().AddComponent<HitGroup>(); }
  void OnBeginDrag(const PointerEventData&) override {
    _journal.push_back("begin");
    // With its hits off, the tile no longer stops the hit test at its own position, and what lies
    // under it can be found as the drop target.
    if (_passHits) _group->SetBlocksRaycasts(false);
    gameObject().SetAsLastSibling();
  }
  void OnDrag(const PointerEventData& data) override {
    // The delta is in screen pixels and the position in canvas units: at a scale factor of 0.5, a
    // move of 10 pixels is 20 units.
    Vec2 moved = data.delta / Canvas::ScaleFactorOf(gameObject());
    rectTransform().SetPosition(rectTransform().Position() + moved);
  }
  void OnEndDrag(const PointerEventData&) override {
    _journal.push_back("end");
    // Runs after the drop has been delivered, so the tile can be picked up again. For a tile that
    // kept its hits this changes nothing.
    _group->SetBlocksRaycasts(true);
  }

 private:
  bool _passHits;
  HitGroup* _group = nullptr;
};

class EventsTest : public EngineTest {
 protected:
  // The Image is what makes the box a target for hits. The position is relative to the parent, and
  // the engine owns the object.
  GameObject& Box(const std::string& name, GameObject& parent, Vec2 position, Vec2 size = {100, 100}) {
    GameObject& box = engine.CreateObject(name, &parent);
    box.rectTransform().SetPosition(position);
    box.rectTransform().SetSize(size);
    box.AddComponent<Image>();
    return box;
  }

  // Built by a member initialiser, after the engine in the base class and before any test body, so
  // every test finds a canvas ready. At this scale the window spans 1080 x 1920 canvas units.
  GameObject& canvasRoot = [this]() -> GameObject& {
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>().SetScaleFactor(0.5f);  // a 540 x 960 window
    return root;
  }();
  EventSystem& events = engine.Events();
};

struct DropCase {
  bool passHitsWhileDragged;
  const char* expectedDrop;
};

class DropTest : public EventsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DropGoesToWhatIsUnderThePointerAtRelease) {
  // The tile is made after slotA at the same position, so it covers that slot and takes the press.
  GameObject& slotA = Box("slotA", canvasRoot, {-200, 0});
  slotA.AddComponent<Slot>(journal);
  GameObject& slotB = Box("slotB", canvasRoot, {200, 0});
  slotB.AddComponent<Slot>(journal);
  GameObject& tile = Box("tile", canvasRoot, {-200, 0});
  tile.AddComponent<Tile>(journal, GetParam().passHitsWhileDragged);
  Box("decoy", canvasRoot, {0, 400});  // drawn after the tile until the drag lifts it

  EXPECT_TRUE(events.Drag(tile, slotB, 8, 1));  // one frame between moves
  // The drop is delivered before the end of the drag; the tile's own cleanup relies on that order.
  EXPECT_THAT(journal, ElementsAre("begin", GetParam().expectedDrop, "end"));
  // The slots are 400 units apart, which is 200 pixels on screen. The deltas add up to 200, and
  // 200 / 0.5 moves the tile from -200 to 200.
  EXPECT_EQ(tile.rectTransform().Position(), slotB.rectTransform().Position())
      << "the deltas, divided by the scale factor, add up to the pointer's path";
  EXPECT_EQ(canvasRoot.Children().back(), &tile) << "lifted above its siblings";
}

// A tile that keeps its hits is itself on top at the release, and as it is a Slot too, it receives
// its own drop.
INSTANTIATE_TEST_SUITE_P(HitsWhileDragged, DropTest,
                         ::testing::Values(DropCase{true, "drop:slotB from tile"},
                                           DropCase{false, "drop:tile from tile"}));

TEST_F(EventsTest, HitTestingFollowsDrawOrder) {
  GameObject& under = Box("under", canvasRoot, {0, 0});
  GameObject& over = Box("over", canvasRoot, {0, 0});
  GameObject& child = Box("child", under, {0, 0}, {20, 20});
  // All the boxes here cover this one point, so each step below takes away the top layer and shows
  // the next.
  Vec2 centre = EventSystem::ScreenPosition(under);
  EXPECT_EQ(centre, (Vec2{270, 480})) << "canvas units times the scale factor";

  EXPECT_EQ(events.Raycast(centre), &over) << "a later sibling is on top";
  over.SetActive(false);
  EXPECT_EQ(events.Raycast(centre), &child) << "a child is above its parent";
  child.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(events.Raycast(centre), &under);
  // The child already ignores hits, so the group has to silence only its own object for the result
  // to be null.
  under.AddComponent<HitGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(events.Raycast(centre), nullptr) << "the group lets hits through its whole subtree";

  GameObject& popup = engine.CreateObject("popup");
  popup.AddComponent<Canvas>().SetScaleFactor(0.5f);
  GameObject& panel = Box("panel", popup, {0, 0});
  GameObject& later = engine.CreateObject("later");
  later.AddComponent<Canvas>().SetScaleFactor(0.5f);
  Box("laterPanel", later, {0, 0});
  // Both roots have a panel at the same point, and by creation order the later one would win. Only
  // the sorting order of 10 puts the popup on top.
  popup.GetComponent<Canvas>()->SetSortingOrder(10);
  EXPECT_EQ(events.Raycast(centre), &panel) << "a higher sorting order is on top of later roots";
}

TEST_F(EventsTest, AnObjectIsUncoveredOnlyWhereATapWouldReachIt) {
  GameObject& key = Box("key", canvasRoot, {0, 0});
  // The child covers the centre of the key, so a plain hit test there could find the child and not
  // the key.
  Box("label", key, {0, 0}, {40, 40});
  EXPECT_TRUE(events.IsUncovered(key)) << "its own child on top still counts as the key";

  // At the scale factor of 0.5 this size fills the whole 540 x 960 window.
  GameObject& cover = Box("cover", canvasRoot, {0, 0}, {1080, 1920});
  EXPECT_FALSE(events.IsUncovered(key)) << "a cover that takes hits hides it";
  cover.AddComponent<HitGroup>().SetBlocksRaycasts(false);
  EXPECT_TRUE(events.IsUncovered(key)) << "a cover that lets hits through does not";
  key.SetActive(false);
  EXPECT_FALSE(events.IsUncovered(key)) << "an inactive object takes no taps";
}

TEST_F(EventsTest, ButtonClicksOnlyWhenInteractableThroughItsGroups) {
  GameObject& panel = engine.CreateObject("panel", &canvasRoot);
  auto& group = panel.AddComponent<HitGroup>();
  GameObject& buttonObject = Box("button", panel, {0, 0});
  auto& button = buttonObject.AddComponent<Button>();
  engine.CreateObject("label", &buttonObject).AddComponent<TextLabel>("PLAY");
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  // The expected number is a running total, because the counter is not reset between steps: 1,
  // then two steps that add nothing, then 2.
  struct Step {
    bool buttonInteractable;
    bool groupInteractable;
    int expectedClicks;
  };
  for (const Step& step : {Step{true, true, 1}, Step{false, true, 1}, Step{true, false, 1}, Step{true, true, 2}}) {
    button.SetInteractable(step.buttonInteractable);
    group.SetInteractable(step.groupInteractable);
    // Tap returns true even in the steps where no click follows, so its result says nothing about
    // the button having reacted.
    EXPECT_TRUE(events.Tap(buttonObject));
    EXPECT_EQ(clicks, step.expectedClicks) << "button " << step.buttonInteractable << ", group "
                                           << step.groupInteractable << ": expected " << step.expectedClicks
                                           << " clicks, got " << clicks;
  }
}

TEST_F(EventsTest, ReleaseAwayFromThePressedButtonIsNoClick) {
  GameObject& buttonObject = Box("button", canvasRoot, {0, 0});
  int clicks = 0;
  buttonObject.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Vec2 at = EventSystem::ScreenPosition(buttonObject);
  events.PointerPressed(at);
  // The button is 100 units wide, 50 pixels on screen, so a release 300 pixels to the side is well
  // outside it.
  events.PointerReleased(at + Vec2{300, 0});
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventsTest, MovementBelowTheDragThresholdStaysATap) {
  GameObject& tile = Box("tile", canvasRoot, {0, 0});
  // The object carries both a drag handler and a button, so the same press can turn into either a
  // drag or a click.
  tile.AddComponent<Tile>(journal, true);
  int clicks = 0;
  tile.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Vec2 at = EventSystem::ScreenPosition(tile);
  events.PointerPressed(at);
  // One pixel short of the threshold nothing begins, and the release still counts as a click on
  // the button.
  events.PointerMoved(at + Vec2{EventSystem::DefaultDragThreshold - 1, 0});
  events.PointerReleased(at + Vec2{EventSystem::DefaultDragThreshold - 1, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(journal.empty()) << "no drag began";

  events.PointerPressed(at);
  // The threshold itself already starts a drag. The journal then shows "begin" and "end" without a
  // drop, and the click count stays where it was.
  events.PointerMoved(at + Vec2{EventSystem::DefaultDragThreshold, 0});
  events.PointerReleased(at + Vec2{EventSystem::DefaultDragThreshold, 0});
  EXPECT_EQ(clicks, 1) << "a drag is never a click";
  EXPECT_THAT(journal, ElementsAre("begin", "end")) << "nothing lies under the lifted tile";
}

TEST_F(EventsTest, DraggedObjectDestroyedMidDragGetsNothingMore) {
  GameObject& slot = Box("slot", canvasRoot, {300, 0});
  slot.AddComponent<Slot>(journal);
  GameObject& tile = Box("tile", canvasRoot, {0, 0});
  tile.AddComponent<Tile>(journal, true);
  Vec2 from = EventSystem::ScreenPosition(tile);
  events.PointerPressed(from);
  // Far enough to start the drag, which the "begin" in the journal confirms.
  events.PointerMoved(from + Vec2{40, 0});
  Destroy(tile);
  // A frame passes, so the move and release below arrive after the one in which the tile was
  // destroyed.
  engine.RunFrames(1);
  events.PointerMoved(EventSystem::ScreenPosition(slot));
  events.PointerReleased(EventSystem::ScreenPosition(slot));
  // The release is over a slot, yet no drop is noted there: once its object is gone, the drag ends
  // without a further callback to either side.
  EXPECT_THAT(journal, ElementsAre("begin"));
}

TEST_F(EventsTest, ScrollViewBoundsTheHitsOfItsContent) {
  GameObject& view = Box("view", canvasRoot, {0, 0}, {400, 400});
  view.AddComponent<ScrollView>();
  GameObject& content = engine.CreateObject("content", &view);
  content.rectTransform().SetSize({400, 1000});
  view.GetComponent<ScrollView>()->SetContent(content);
  // The content is 1000 units high around its centre, so this box lies near one end of it and the
  // next box near the other. A view of 400 units cannot show both.
  GameObject& inside = Box("inside", content, {0, -400});   // top of the list, in view
  GameObject& outside = Box("outside", content, {0, 400});  // below the view
  EXPECT_EQ(events.Raycast(EventSystem::ScreenPosition(inside)), &inside);
  EXPECT_EQ(events.Raycast(EventSystem::ScreenPosition(outside)), nullptr);

  // A content of 1000 units in a view of 400 leaves 600 to scroll, so the request for 10,000 ends
  // there.
  view.GetComponent<ScrollView>()->SetScrollOffset({0, 10'000});
  EXPECT_EQ(view.GetComponent<ScrollView>()->ScrollOffset(), (Vec2{0, 600})) << "clamped to the content";
  // The screen position is worked out again, because scrolling has moved the box into the view.
  EXPECT_EQ(events.Raycast(EventSystem::ScreenPosition(outside)), &outside);
}

}  // namespace
}  // namespace zr::testing
