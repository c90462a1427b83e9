// What a front-end that redraws only what changed reads from the engine: an
// object's drawn and order versions, and the engine's count of drawn changes.

#include <gmock/gmock.h>

#include <functional>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/event_system.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/text_label.h"
#include "platform/engine/toggle.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

// One named action. The tests may apply it twice, so it must set a fixed state and not advance
// one.
struct Change {
  const char* what;
  std::function<void()> apply;
};

class DrawnChangesTest : public EngineTest {
 protected:
  // The references are bound in the order of their declarations below, so root must stay above its
  // children and object above its components. The engine comes from the base class and is ready by
  // then.
  DrawnChangesTest()
      : root(engine.CreateObject("root")),
        object(engine.CreateObject("object", &root)),
        sibling(engine.CreateObject("sibling", &root)),
        image(object.AddComponent<Image>("tile", Color{1, 2, 3, 255})),
        label(object.AddComponent<TextLabel>("A", 40)),
        group(object.AddComponent<HitGroup>()),
        button(object.AddComponent<Button>()),
        slider(object.AddComponent<Slider>()),
        toggle(object.AddComponent<Toggle>()),
        field(object.AddComponent<InputField>()) {
    // Runs the first frame here, so that whatever it changes is over before a test takes its first
    // readings.
    engine.Step();
  }

  GameObject& root;
  GameObject& object;
  GameObject& sibling;
  Image& image;
  TextLabel& label;
  HitGroup& group;
  Button& button;
  Slider& slider;
  Toggle& toggle;
  InputField& field;
};

TEST_F(DrawnChangesTest, EveryChangeOfWhatIsDrawnCountsAndStoringTheSameValueDoesNot) {
  // The entries run in order on one object and build on each other. The limit of 2 cuts the "abc"
  // typed before it, the caret can move only because there is text, and focus is lost only after
  // it was gained. The quiet setters use values that differ from the ones just set, since an equal
  // value would not count.
  const Change changes[] = {
      {"position", [&] { object.rectTransform().SetPosition({5, 0}); }},
      {"size", [&] { object.rectTransform().SetSize({50, 60}); }},
      {"scale", [&] { object.rectTransform().SetScale(0.5f); }},
      {"sprite", [&] { image.SetSprite("circle"); }},
      {"image colour", [&] { image.SetColor({9, 9, 9, 255}); }},
      {"text", [&] { label.SetText("B"); }},
      {"font size", [&] { label.SetFontSize(50); }},
      {"text colour", [&] { label.SetColor({200, 0, 0, 255}); }},
      {"alignment", [&] { label.SetAlignment(TextAlignment::Left); }},
      {"group alpha", [&] { group.SetAlpha(0.5f); }},
      {"button dimmed", [&] { button.SetInteractable(false); }},
      {"slider value", [&] { slider.SetValue(0.3f); }},
      {"slider value, quietly", [&] { slider.SetValueWithoutNotify(0.6f); }},
      {"toggle", [&] { toggle.SetIsOn(true); }},
      {"toggle, quietly", [&] { toggle.SetIsOnWithoutNotify(false); }},
      {"typed text", [&] { field.SetText("abc"); }},
      {"typed text cut by the limit", [&] { field.SetCharacterLimit(2); }},
      {"caret moved", [&] { field.OnEditKey(EditKey::Home); }},
      {"placeholder", [&] { field.SetPlaceholder("NAME"); }},
      {"focus", [&] { field.ActivateInputField(); }},
      {"focus lost", [&] { engine.Events().SetSelected(nullptr); }},
      {"hidden", [&] { object.SetActive(false); }},
      {"shown", [&] { object.SetActive(true); }},
  };
  for (const Change& change : changes) {
    // Read again for every entry, so each change has to raise the numbers by itself. Only growth
    // is checked, because one change may count more than once.
    std::uint32_t version = object.DrawnVersion();
    std::uint32_t below = root.SubtreeVersion();
    std::uint64_t count = engine.DrawnChanges();
    change.apply();
    EXPECT_GT(object.DrawnVersion(), version) << change.what;
    EXPECT_GT(root.SubtreeVersion(), below) << change.what << ": the parent's subtree changed";
    EXPECT_GT(engine.DrawnChanges(), count) << change.what;
    // The same value again is no change: a layout that places its children
    // every frame keeps an idle screen idle.
    version = object.DrawnVersion();
    count = engine.DrawnChanges();
    // Each action now meets the state it has just produced: the limit of 2, for instance, finds a
    // text already cut to two characters.
    change.apply();
    EXPECT_EQ(object.DrawnVersion(), version) << change.what << ", again";
    EXPECT_EQ(engine.DrawnChanges(), count) << change.what << ", again";
  }
}

TEST_F(DrawnChangesTest, MovesInTheDrawOrderChangeTheOrderVersion) {
  // A second top-level object with its own canvas, used further down for the sorting order.
  GameObject& other = engine.CreateObject("other");
  other.AddComponent<Canvas>();
  // Each step really moves the object. It starts as the first of root's two children, goes behind
  // sibling, returns to index 0, becomes a child of sibling and ends with no parent.
  const Change changes[] = {
      {"last sibling", [&] { object.SetAsLastSibling(); }},
      {"sibling index", [&] { object.SetSiblingIndex(0); }},
      {"new parent", [&] { object.SetParent(&sibling); }},
      {"back to the top level", [&] { object.SetParent(nullptr); }},
  };
  for (const Change& change : changes) {
    std::uint32_t order = object.OrderVersion();
    // Both are read before the move, because which of the two it touches depends on the step.
    std::uint32_t rootBelow = root.SubtreeVersion(), siblingBelow = sibling.SubtreeVersion();
    std::uint64_t count = engine.DrawnChanges();
    // Must be taken before the change, as afterwards Parent names only the new one.
    GameObject* before = object.Parent();
    change.apply();
    EXPECT_GT(object.OrderVersion(), order) << change.what;
    EXPECT_GT(engine.DrawnChanges(), count) << change.what;
    // The subtrees it left and joined both changed.
    for (GameObject* parent : {before, object.Parent()}) {
      // A null parent, the top level, matches neither branch and is skipped. For a move within
      // root both ends are root, so the same check simply runs twice.
      if (parent == &root) {
        EXPECT_GT(root.SubtreeVersion(), rootBelow) << change.what;
      }
      if (parent == &sibling) {
        EXPECT_GT(sibling.SubtreeVersion(), siblingBelow) << change.what;
      }
    }
  }
  // The sorting order belongs to the canvas, yet it is the version of the object carrying it that
  // must grow.
  std::uint32_t order = other.OrderVersion();
  other.GetComponent<Canvas>()->SetSortingOrder(3);
  EXPECT_GT(other.OrderVersion(), order) << "a canvas moved above the others";
  // A change of look is not a move.
  order = object.OrderVersion();
  // The mirror of the first test: a new position raises the drawn version there and must leave the
  // order version alone here.
  object.rectTransform().SetPosition({1, 1});
  EXPECT_EQ(object.OrderVersion(), order);
}

TEST_F(DrawnChangesTest, ObjectsAndComponentsMadeOrDestroyedCountAndAQuietFrameDoesNot) {
  std::uint64_t count = engine.DrawnChanges();
  // Idle frames must add nothing, or a front-end would redraw a still screen on every one of them.
  engine.RunFrames(3);
  EXPECT_EQ(engine.DrawnChanges(), count) << "nothing moved";

  std::uint32_t below = root.SubtreeVersion();
  GameObject& made = engine.CreateObject("made", &root);
  EXPECT_GT(engine.DrawnChanges(), count);
  EXPECT_GT(root.SubtreeVersion(), below);
  // Taken after the object was made, so only the added component can account for the growth.
  std::uint32_t version = made.DrawnVersion();
  made.AddComponent<Image>();
  EXPECT_GT(made.DrawnVersion(), version) << "a component added";
  // Both readings are renewed, since making the object has already raised them. No frame runs
  // between Destroy and the checks, so the destruction must count at once.
  count = engine.DrawnChanges();
  below = root.SubtreeVersion();
  Destroy(made);
  EXPECT_GT(engine.DrawnChanges(), count);
  EXPECT_GT(root.SubtreeVersion(), below);

  // A burst moves on its own every frame.
  engine.CreateObject("burst", &root).AddComponent<ParticleBurst>(4, 1.0);
  // This step takes in the creation of the burst. The count is read after it, so the next step
  // shows movement alone.
  engine.Step();
  count = engine.DrawnChanges();
  engine.Step();
  EXPECT_GT(engine.DrawnChanges(), count);
}

}  // namespace
}  // namespace zr::testing
