// The buttons' keyboard focus: the order Tab visits, what Enter and Space
// press, how typing on a board takes the keyboard back, scrolling by keys,
// and the ring that shows the focus.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/back_button.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/focus_ring.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/list_layout.h"
#include "platform/engine/scroll_view.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Builds buttons under a Canvas, drives them with key presses published on the engine's hub, and
// checks which button has the focus, which clicks ran and which presses went on to other
// listeners. Every button made by AddButton writes its name to `pressed` when clicked, and
// TabThrough lists the focused names one Tab at a time. A press taken by the focus or by a back
// button does not reach a listener that a test has subscribed. After building objects, a test
// steps the engine before it sends the keys meant to find them.
class KeyboardFocusTest : public EngineTest {
 protected:
  KeyboardFocusTest() {
    screen = &engine.CreateObject("screen");
    screen->AddComponent<Canvas>();
    engine.Step();
  }

  GameObject& Box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.rectTransform().SetPosition(at);
    object.rectTransform().SetSize(size);
    return object;
  }

  Button& AddButton(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& object = Box(parent, name, at, {300, 120});
    object.AddComponent<Image>("button");
    auto& button = object.AddComponent<Button>();
    // The name is captured by value because the listener outlives this call.
    button.onClick.AddListener([this, name] { pressed.push_back(name); });
    return button;
  }

  void Press(KeyKind kind, bool shift = false) { engine.Keys().Publish({kind, 0, shift}); }
  void Type(char letter) { engine.Keys().Publish({KeyKind::Letter, letter}); }

  // An empty string stands for no focus, so tests can compare names without a null check.
  std::string FocusedName() {
    Button* focused = engine.Focus().Focused();
    return focused != nullptr ? focused->gameObject().Name() : "";
  }

  // The names Tab visits from no focus, `count` presses.
  std::vector<std::string> TabThrough(int count, bool shift = false) {
    // Clearing the focus makes each walk start from the same place: Tab then goes to the first
    // reachable button, Shift+Tab to the last.
    engine.Focus().SetFocused(nullptr);
    std::vector<std::string> visited;
    for (int i = 0; i < count; ++i) {
      Press(KeyKind::Tab, shift);
      visited.push_back(FocusedName());
    }
    return visited;
  }

  GameObject* screen = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(KeyboardFocusTest, TabVisitsTheButtonsATapCouldReachInDrawOrder) {
  AddButton(*screen, "play", {0, -300});
  Button& dimmed = AddButton(*screen, "dimmed", {0, -100});
  dimmed.SetInteractable(false);
  AddButton(*screen, "hidden", {0, 100}).gameObject().SetActive(false);
  GameObject& faded = Box(*screen, "faded", {0, 300}, {400, 200});
  // The group switches off the button below it even though that button is itself still
  // interactable.
  faded.AddComponent<HitGroup>().SetInteractable(false);
  AddButton(faded, "inFadedGroup", {0, 0});
  AddButton(*screen, "settings", {0, 500});
  AddButton(*screen, "back", {-300, -800});
  engine.Step();
  // Three of the six buttons can be reached, so the fourth press wraps round. The order is that of
  // creation, not of position: "back" sits at y -800, far from "settings" at 500, and still comes
  // after it.
  EXPECT_THAT(TabThrough(4), ElementsAre("play", "settings", "back", "play")) << "round at the end";
  EXPECT_THAT(TabThrough(4, true), ElementsAre("back", "settings", "play", "back")) << "Shift+Tab goes back";

  // A popup over the screen: only its buttons, not the ones it covers.
  GameObject& popup = engine.CreateObject("popup");
  // The higher sorting order puts the popup's backdrop over the screen's buttons, so a tap there
  // would no longer reach them.
  popup.AddComponent<Canvas>().SetSortingOrder(5);
  Box(popup, "backdrop", {0, 0}, {1080, 1920}).AddComponent<Image>("", Color{0, 0, 0, 170});
  AddButton(*popup.Child(0), "ok", {0, 200});
  engine.Step();
  // With a single reachable button, Tab wraps from it to itself.
  EXPECT_THAT(TabThrough(2), ElementsAre("ok", "ok"));
  Destroy(popup);
  engine.Step();
  EXPECT_THAT(TabThrough(1), ElementsAre("play"));
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedButtonAndTypingTakesTheKeyboardBack) {
  AddButton(*screen, "first", {0, -300});
  Button& second = AddButton(*screen, "second", {0, 0});
  std::vector<KeyKind> board;  // what a board listening on the keys hears
  KeySubscription subscription = engine.Keys().Subscribe([&](const KeyPress& press) { board.push_back(press.kind); });
  engine.Step();

  Press(KeyKind::Enter);
  Press(KeyKind::Space);
  EXPECT_TRUE(pressed.empty());
  EXPECT_THAT(board, ElementsAre(KeyKind::Enter, KeyKind::Space)) << "without a focus the keys pass on";

  board.clear();
  Press(KeyKind::Tab);
  Press(KeyKind::Tab);
  Press(KeyKind::Enter);
  Press(KeyKind::Space);
  // Two Tabs pass "first" and land on "second"; Enter and Space then each press it once.
  EXPECT_THAT(pressed, ElementsAre("second", "second"));
  EXPECT_TRUE(board.empty()) << "the focused button took Enter and Space, and Tab is the focus's";

  // A letter on the board: the focus goes, and Enter submits again.
  Type('c');
  Press(KeyKind::Enter);
  EXPECT_EQ(FocusedName(), "");
  EXPECT_THAT(board, ElementsAre(KeyKind::Letter, KeyKind::Enter));
  EXPECT_THAT(pressed, ElementsAre("second", "second"));

  // A focused button that can no longer be pressed hands Enter back too.
  engine.Focus().SetFocused(&second);
  // No step follows, so this shows that the button is tested when the key arrives, not once per
  // frame.
  second.SetInteractable(false);
  board.clear();
  Press(KeyKind::Enter);
  EXPECT_THAT(board, ElementsAre(KeyKind::Enter));
  EXPECT_THAT(pressed, ElementsAre("second", "second"));
}

TEST_F(KeyboardFocusTest, EscapePressesTheTopMostBackButtonATapCouldReach) {
  AddButton(*screen, "play", {0, 0});
  Button& back = AddButton(*screen, "back", {-300, -800});
  back.gameObject().AddComponent<BackButton>();
  std::vector<KeyKind> heard;
  KeySubscription subscription = engine.Keys().Subscribe([&](const KeyPress& press) { heard.push_back(press.kind); });
  engine.Step();

  GameObject& popup = engine.CreateObject("popup");
  popup.AddComponent<Canvas>().SetSortingOrder(5);
  GameObject& backdrop = Box(popup, "backdrop", {0, 0}, {1080, 1920});
  backdrop.AddComponent<Image>("", Color{0, 0, 0, 170});
  // Two back buttons now exist at the same time, and the backdrop decides between them by covering
  // the screen's.
  AddButton(backdrop, "close", {300, -500}).gameObject().AddComponent<BackButton>();
  engine.Step();
  Press(KeyKind::Escape);
  EXPECT_THAT(pressed, ElementsAre("close")) << "the popup's, not the one it covers";

  Destroy(popup);
  engine.Step();
  Press(KeyKind::Escape);
  EXPECT_THAT(pressed, ElementsAre("close", "back"));
  EXPECT_TRUE(heard.empty()) << "a back button took each Escape";

  back.gameObject().SetActive(false);
  engine.Step();
  Press(KeyKind::Escape);
  EXPECT_THAT(pressed, ElementsAre("close", "back"));
  EXPECT_THAT(heard, ElementsAre(KeyKind::Escape)) << "without a back button Escape passes on";
}

TEST_F(KeyboardFocusTest, KeysScrollTheListAndTabRevealsARowOutOfSight) {
  GameObject& list = Box(*screen, "list", {0, 0}, {800, 1000});
  list.AddComponent<Image>("", Color{255, 255, 255, 0});
  auto& view = list.AddComponent<ScrollView>();
  // The content starts with no height; the layout's fit grows it to its rows, 30 of 100 units
  // each, 3000 in all.
  GameObject& content = Box(list, "content", {0, 0}, {800, 0});
  auto& layout = content.AddComponent<VerticalLayout>();
  layout.SetFitContent(true);
  for (int i = 0; i < 30; ++i) {
    GameObject& row = Box(content, "row" + std::to_string(i), {0, 0}, {800, 100});
    row.AddComponent<Image>("row");
  }
  layout.Rebuild();
  view.SetContent(content);
  engine.Step();
  const float max = view.MaxScrollOffset().y;
  // 3000 of content in a view 1000 high leaves 2000 to scroll.
  ASSERT_EQ(max, 2000);
  // A page is the view's height less one wheel step, so a strip of the old content stays in sight.
  const float page = 1000 - ScrollView::WheelStep;

  // Each offset continues from the step before it, so the order of the rows matters. After Down,
  // Down, Up the offset is one wheel step, and PageDown brings it to exactly 1000. PageDown at the
  // end and Up at the top check that the offset is held between 0 and the maximum.
  const struct {
    KeyKind key;
    float offset;
  } steps[] = {
      {KeyKind::Down, ScrollView::WheelStep}, {KeyKind::Down, 2 * ScrollView::WheelStep},
      {KeyKind::Up, ScrollView::WheelStep},   {KeyKind::PageDown, ScrollView::WheelStep + page},
      {KeyKind::End, max},                    {KeyKind::PageDown, max},
      {KeyKind::PageUp, max - page},          {KeyKind::Home, 0},
      {KeyKind::Up, 0},
  };
  for (const auto& step : steps) {
    Press(step.key);
    EXPECT_FLOAT_EQ(view.ScrollOffset().y, step.offset) << "after key " << static_cast<int>(step.key);
  }

  // Buttons in the rows: tabbing past the view's bottom scrolls the next one in.
  for (int i = 0; i < 30; ++i) {
    GameObject& row = *content.Child(static_cast<std::size_t>(i));
    auto& button = row.AddComponent<Button>();
    button.onClick.AddListener([this, i] { pressed.push_back("row" + std::to_string(i)); });
  }
  engine.Step();
  for (int i = 0; i < 12; ++i) Press(KeyKind::Tab);
  // The first Tab lands on row 0, so twelve presses reach row 11. Its bottom edge at 1200 less the
  // view's 1000 gives the offset of 200 below.
  EXPECT_EQ(FocusedName(), "row11");
  // Row 11 spans 1100 to 1200 of the content: its bottom at the view's.
  EXPECT_FLOAT_EQ(view.ScrollOffset().y, 200);
  Press(KeyKind::Tab, true);
  Press(KeyKind::Tab, true);
  // Row 9 spans 900 to 1000 and the view shows 200 to 1200, so moving the focus there scrolls
  // nothing.
  EXPECT_FLOAT_EQ(view.ScrollOffset().y, 200) << "row 9 already shows";
  Press(KeyKind::Enter);
  EXPECT_THAT(pressed, ElementsAre("row9"));
  // Scrolled out of sight, the focused row is not there to press.
  Press(KeyKind::End);
  // The view now shows 2000 to 3000, well past row 9, so the Enter that follows adds no press.
  EXPECT_EQ(engine.Focus().ReachableFocus(), nullptr);
  Press(KeyKind::Enter);
  EXPECT_THAT(pressed, ElementsAre("row9"));
}

TEST_F(KeyboardFocusTest, TheRingSurroundsTheFocusedButtonAndGoesWithTheFocus) {
  Button& play = AddButton(*screen, "play", {100, -300});
  engine.Step();
  EXPECT_EQ(engine.Find("FocusRing"), nullptr) << "no ring until something has the focus";
  Press(KeyKind::Tab);
  engine.Step();
  GameObject* ring = engine.Find("FocusRing");
  ASSERT_NE(ring, nullptr);
  // The checks look at this child because the ring hides by deactivating it. Its children are two
  // bands of four bars: 0 to 3 the inner band, 4 to 7 the outer.
  GameObject& bands = *ring->Child(0);
  ASSERT_TRUE(bands.IsActiveInHierarchy());
  const Rect button = play.gameObject().rectTransform().WorldRect();
  const float inner = FocusRing::Gap, outer = FocusRing::Gap + 2 * FocusRing::Band;
  // Each band's top, bottom, left and right bars, in world units.
  for (int band = 0; band < 2; ++band) {
    // The distance from the button to the band's near edge: the gap for band 0, the gap plus one
    // band width for band 1.
    const float from = inner + FocusRing::Band * static_cast<float>(band);
    Rect top = bands.Child(static_cast<std::size_t>(band * 4))->rectTransform().WorldRect();
    Rect left = bands.Child(static_cast<std::size_t>(band * 4 + 2))->rectTransform().WorldRect();
    // y grows downwards, so the bar's lower edge is its centre plus half its height and the
    // button's upper edge is its centre minus half.
    EXPECT_FLOAT_EQ(top.center.y + top.size.y / 2, button.center.y - button.size.y / 2 - from) << "band " << band;
    EXPECT_FLOAT_EQ(left.center.x + left.size.x / 2, button.center.x - button.size.x / 2 - from) << "band " << band;
  }
  Rect outerTop = bands.Child(4)->rectTransform().WorldRect();
  // The outer top bar reaches past the button by the gap and both bands on each side, so it covers
  // the corners too.
  EXPECT_FLOAT_EQ(outerTop.size.x, button.size.x + 2 * outer);

  // The button moves: the ring follows; the focus goes: the ring hides.
  play.gameObject().rectTransform().SetPosition({-200, 400});
  engine.Step();
  Rect moved = bands.Child(0)->rectTransform().WorldRect();
  EXPECT_FLOAT_EQ(moved.center.x, play.gameObject().rectTransform().WorldRect().center.x);
  // A popup over the button hides the ring until it goes.
  GameObject& popup = engine.CreateObject("popup");
  popup.AddComponent<Canvas>().SetSortingOrder(5);
  Box(popup, "backdrop", {0, 0}, {1080, 1920}).AddComponent<Image>("", Color{0, 0, 0, 170});
  engine.Step();
  EXPECT_FALSE(bands.IsActiveInHierarchy()) << "the ring shows over the popup";
  Destroy(popup);
  engine.Step();
  // The first step frees the popup only at its end; the second gives the ring a frame in which the
  // button is uncovered.
  engine.Step();
  EXPECT_TRUE(bands.IsActiveInHierarchy());
  Type('a');
  engine.Step();
  EXPECT_FALSE(bands.IsActiveInHierarchy());
  Press(KeyKind::Tab);
  // Destroyed right after the Tab that focused it, with no frame between. The object is freed at
  // the end of the first step, so the second is the one in which the ring must find it gone.
  Destroy(play.gameObject());
  engine.Step();
  engine.Step();
  EXPECT_FALSE(bands.IsActiveInHierarchy()) << "a destroyed button takes the ring with it";
}

}  // namespace
}  // namespace zr::testing
