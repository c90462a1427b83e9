// The object tree: handles, deferred destruction with rebuilding in one
// frame, re-parenting that keeps the place on screen, and look-ups.

#include <gmock/gmock.h>

#include "platform/engine/image.h"
#include "platform/engine/canvas.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Builds small object trees on the fixture's engine, changes them and checks what handles, child
// lists, look-ups and rectangles then report. Destruction has two steps that the tests keep apart:
// Destroy marks an object and its children, and running a frame frees them, so references die
// there while handles turn empty. Geometry is worked out by hand along the parent chain, with y
// growing downwards. Child order is compared by name, call order through the journal that Recorder
// components write to.
class ObjectTreeTest : public EngineTest {
 protected:
  // Names come out in list order, so a failed match prints readable text. The entries are
  // dereferenced, so none may be null.
  static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* object : objects) names.push_back(object->Name());
    return names;
  }
};

TEST_F(ObjectTreeTest, HandlesReadEmptyOnceTheObjectIsFreed) {
  GameObject& tile = engine.CreateObject("tile");
  auto& image = tile.AddComponent<Image>();
  GameObject& label = engine.CreateObject("label", &tile);
  Handle<GameObject> tileHandle = tile.handle();
  Handle<Image> imageHandle = MakeHandle(image);
  // A handle converted to the base class must still follow the object and turn empty together with
  // its source.
  Handle<Component> asComponent = imageHandle;
  Handle<GameObject> childHandle = label.handle();

  Destroy(tile);
  EXPECT_EQ(tileHandle.Get(), &tile) << "still there until the end of the frame";
  EXPECT_TRUE(tile.IsPendingDestroy());
  EXPECT_TRUE(label.IsPendingDestroy()) << "a child is marked with its parent";
  engine.RunFrames(1);

  // From here tile, image and label refer to freed objects, so the checks go through the handles.
  EXPECT_FALSE(tileHandle);
  EXPECT_EQ(imageHandle.Get(), nullptr);
  EXPECT_EQ(asComponent.Get(), nullptr);
  EXPECT_FALSE(childHandle);
}

TEST_F(ObjectTreeTest, ReusedSlotDoesNotReviveAnOldHandle) {
  Handle<GameObject> old = engine.CreateObject("old").handle();
  Destroy(*old);
  engine.RunFrames(1);
  GameObject& fresh = engine.CreateObject("fresh");
  // The equal index gives the next check its meaning: old points at an occupied slot and must
  // still read empty.
  EXPECT_EQ(fresh.Id().index, old.Id().index) << "the freed slot is reused";
  EXPECT_FALSE(old);
  EXPECT_TRUE(fresh.handle());
}

TEST_F(ObjectTreeTest, DestroyingChildrenAndBuildingNewOnesInOneFrame) {
  class Rebuilder : public Component {
   public:
    explicit Rebuilder(std::vector<std::string>& journal) : _journal(journal) {}
    void Rebuild(const std::vector<std::string>& names) {
      // The old children are only marked here and still exist while the loop adds new ones, so
      // child lists and look-ups have to leave marked objects out.
      DestroyChildren(gameObject());
      for (const auto& name : names) {
        engine().CreateObject(name, &gameObject()).AddComponent<Recorder>(_journal, name);
      }
    }
    std::vector<std::string>& _journal;
  };
  GameObject& list = engine.CreateObject("list");
  auto& rebuilder = list.AddComponent<Rebuilder>(journal);
  rebuilder.Rebuild({"a", "b"});
  // Takes a and b through their first frame, so that the later journal holds nothing of theirs but
  // OnDestroy.
  engine.RunFrames(1);
  journal.clear();

  rebuilder.Rebuild({"c", "d", "e"});
  // At once: only the new children are listed, in order.
  EXPECT_THAT(Names(list.Children()), ElementsAre("c", "d", "e"));
  EXPECT_EQ(list.ChildCount(), 3u);
  EXPECT_EQ(list.Child(0)->Name(), "c");
  EXPECT_EQ(list.FindChild("a"), nullptr);

  engine.RunFrames(1);
  // The marked a and b get no Update in this frame; their OnDestroy follows the last LateUpdate.
  EXPECT_THAT(journal, ElementsAre("c.Awake", "d.Awake", "e.Awake",  //
                                   "c.Start", "d.Start", "e.Start",  //
                                   "c.Update", "d.Update", "e.Update", "c.LateUpdate", "d.LateUpdate",
                                   "e.LateUpdate", "a.OnDestroy", "b.OnDestroy"));
  EXPECT_THAT(Names(list.Children()), ElementsAre("c", "d", "e"));
}

TEST_F(ObjectTreeTest, WorldPositionAndScaleFollowTheChain) {
  GameObject& root = engine.CreateObject("root");
  root.rectTransform().SetPosition({540, 960});
  root.rectTransform().SetScale(2);
  GameObject& row = engine.CreateObject("row", &root);
  row.rectTransform().SetPosition({10, -20});
  row.rectTransform().SetScale({0.5f, 1});
  GameObject& tile = engine.CreateObject("tile", &row);
  tile.rectTransform().SetPosition({4, 4});
  tile.rectTransform().SetSize({100, 50});

  // The parent's scale applies to the child's offset: 540 + 2 * 10 = 560 and 960 + 2 * -20 = 920.
  EXPECT_EQ(row.rectTransform().WorldPosition(), (Vec2{560, 920}));
  EXPECT_EQ(tile.rectTransform().WorldScale(), (Vec2{1, 2}));
  // Scales multiply by axis, so the row's world scale is (1, 2): 560 + 1 * 4 = 564 and 920 + 2 * 4
  // = 928.
  EXPECT_EQ(tile.rectTransform().WorldPosition(), (Vec2{564, 928}));
  Rect rect = tile.rectTransform().WorldRect();
  EXPECT_EQ(rect.size, (Vec2{100, 100}));
}

TEST_F(ObjectTreeTest, AnchoredRectanglesKeepToTheirParentsEdgesWhenItGrows) {
  GameObject& root = engine.CreateObject("root");
  root.AddComponent<Canvas>();
  GameObject& header = engine.CreateObject("header", &root);
  // Anchor y 0 is the parent's top edge. The centre lies 70 below it, half the height of 140, so
  // the header touches the edge.
  header.rectTransform().SetAnchor({0.5f, 0});
  header.rectTransform().SetAnchoredPosition({0, 70});
  header.rectTransform().SetSize({1040, 140});
  GameObject& bank = engine.CreateObject("bank", &root);
  bank.rectTransform().SetAnchor({0.5f, 1});
  bank.rectTransform().SetAnchoredPosition({0, -200});
  bank.rectTransform().SetSize({1000, 400});
  GameObject& fill = engine.CreateObject("fill", &root);
  // With anchors on opposite edges the size is the parent's plus the size delta: 1080 - 120 = 960
  // and 1920 - 300 = 1620.
  fill.rectTransform().SetAnchors({0, 0}, {1, 1});
  fill.rectTransform().SetSizeDelta({-120, -300});
  GameObject& centred = engine.CreateObject("centred", &root);
  // With no anchor set, the position counts from the parent's centre: 1920 / 2 + 100 = 1060.
  centred.rectTransform().SetPosition({0, 100});

  struct Case {
    Vec2 canvas;
    float headerTop, bankBottom;
    Vec2 fillSize;
    Vec2 centre;
  };
  const Case cases[] = {{{1080, 1920}, 0, 1920, {960, 1620}, {540, 1060}},
                        {{1080, 2400}, 0, 2400, {960, 2100}, {540, 1300}},
                        {{3072, 1920}, 0, 1920, {2952, 1620}, {1536, 1060}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.canvas.x) + " x " + std::to_string(c.canvas.y));
    engine.SetCanvasSize(c.canvas);
    const Rect top = header.rectTransform().WorldRect();
    const Rect bottom = bank.rectTransform().WorldRect();
    EXPECT_FLOAT_EQ(top.center.y - top.size.y / 2, c.headerTop);
    EXPECT_FLOAT_EQ(top.center.x, c.canvas.x / 2);
    EXPECT_FLOAT_EQ(bottom.center.y + bottom.size.y / 2, c.bankBottom);
    EXPECT_EQ(fill.rectTransform().Size(), c.fillSize) << "stretches with its parent";
    EXPECT_EQ(centred.rectTransform().WorldPosition(), c.centre) << "an unanchored child stays off the centre";
  }
  // Setting the position or size in effect keeps the anchors.
  bank.rectTransform().SetPosition({0, 0});
  // The last canvas is 1920 high, so its centre lies 960 above the bottom anchor. Moving there
  // rewrites the offset, not the anchor.
  EXPECT_EQ(bank.rectTransform().AnchoredPosition(), (Vec2{0, -960}));
  engine.SetCanvasSize({1080, 2000});
  // The anchor follows the new bottom edge: 2000 - 960 = 1040.
  EXPECT_EQ(bank.rectTransform().WorldPosition(), (Vec2{540, 1040}));
  fill.rectTransform().SetSize({500, 500});
  // The delta is derived from the parent's present size: 500 - 1080 = -580 and 500 - 2000 = -1500.
  EXPECT_EQ(fill.rectTransform().SizeDelta(), (Vec2{-580, -1500}));
}

TEST_F(ObjectTreeTest, ReparentingKeepsThePlaceOnScreenAndTheLocalScale) {
  GameObject& board = engine.CreateObject("board");
  board.rectTransform().SetPosition({540, 960});
  GameObject& tile = engine.CreateObject("tile", &board);
  tile.rectTransform().SetPosition({-100, 50});
  tile.rectTransform().SetScale(1.5f);
  GameObject& carrier = engine.CreateObject("carrier", &board);
  carrier.rectTransform().SetPosition({200, 300});
  carrier.rectTransform().SetScale(1.2f);

  Vec2 before = tile.rectTransform().WorldPosition();
  // The local position has to be recomputed: the tile is at (440, 1010), the carrier at (740,
  // 1260) with scale 1.2, so x becomes -300 / 1.2 = -250. Such divisions need the tolerance below.
  tile.SetParent(&carrier, true);
  EXPECT_EQ(tile.Parent(), &carrier);
  EXPECT_NEAR(tile.rectTransform().WorldPosition().x, before.x, 1e-3);
  EXPECT_NEAR(tile.rectTransform().WorldPosition().y, before.y, 1e-3);
  // The tile does grow on screen: its world scale goes from 1.5 to 1.5 * 1.2 = 1.8.
  EXPECT_EQ(tile.rectTransform().Scale(), (Vec2{1.5f, 1.5f}));

  tile.SetParent(nullptr, false);
  EXPECT_EQ(tile.rectTransform().Position(), tile.rectTransform().WorldPosition()) << "a root's position is its world position";
}

TEST_F(ObjectTreeTest, ReparentingUnderItsOwnDescendantIsRefused) {
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
#ifdef NDEBUG
  // With assertions compiled out, the call must leave both links as they were; a cycle would make
  // walks along the parents endless.
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
#else
  // The death test runs the call in a child process and matches the text against its error output.
  EXPECT_DEATH(parent.SetParent(&child), "own ancestor");
#endif
}

TEST_F(ObjectTreeTest, SiblingOrderAndLookUps) {
  GameObject& root = engine.CreateObject("root");
  GameObject& a = engine.CreateObject("a", &root);
  engine.CreateObject("b", &root);
  // The inner call runs first, so row is already the third child of root when socket is placed
  // under it.
  GameObject& nested = engine.CreateObject("socket", &engine.CreateObject("row", &root));
  a.SetAsLastSibling();
  EXPECT_THAT(Names(root.Children()), ElementsAre("b", "row", "a"));
  a.SetSiblingIndex(0);
  EXPECT_THAT(Names(root.Children()), ElementsAre("a", "b", "row"));

  // A path starts below the object asked, while engine.Find starts with the root's own name.
  EXPECT_EQ(root.FindChild("row/socket"), &nested);
  EXPECT_EQ(root.FindChild("socket"), nullptr) << "a bare name looks at direct children only";
  EXPECT_EQ(engine.Find("root/row/socket"), &nested);
  EXPECT_EQ(root.FindChild("row/missing"), nullptr);
}

TEST_F(ObjectTreeTest, ComponentSearchesSkipInactiveAndMarkedObjects) {
  GameObject& root = engine.CreateObject("root");
  GameObject& hidden = engine.CreateObject("hidden", &root);
  auto& hiddenImage = hidden.AddComponent<Image>();
  hidden.SetActive(false);
  GameObject& doomed = engine.CreateObject("doomed", &root);
  doomed.AddComponent<Image>();
  // No frame runs in this test, so doomed and its image still exist and the searches must skip
  // them by their mark.
  Destroy(doomed);
  GameObject& shown = engine.CreateObject("shown", &root);
  auto& shownImage = shown.AddComponent<Image>();

  EXPECT_EQ(root.GetComponentInChildren<Image>(), &shownImage);
  EXPECT_EQ(root.GetComponentInChildren<Image>(true), &hiddenImage);
  // The flag lets inactive objects in but not marked ones.
  EXPECT_THAT(root.GetComponentsInChildren<Image>(true), ElementsAre(&hiddenImage, &shownImage));
  EXPECT_EQ(root.GetComponent<Image>(), nullptr);
  EXPECT_EQ(shown.GetComponent<Component>(), &shownImage) << "found through a base class";
}

}  // namespace
}  // namespace zr::testing
