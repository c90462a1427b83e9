// Widgets: input filtering and limits, slider and toggle input, list
// layouts, animator clips to the frame, and particle bursts that remove
// themselves.

#include <gmock/gmock.h>


#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/grid_layout.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/list_layout.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/toggle.h"
#include "tests/platform/engine/engine_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Runs widgets inside a live engine: a test hangs objects under one shared canvas, sends them
// pointer, key or text events or lets frames pass, then compares the widget's state with what its
// callbacks reported. The callbacks write into vectors, so the order and the number of
// notifications are checked as well as their values. Text reaches an input field only once it has
// focus, through a tap or ActivateInputField; layouts move their children on a frame or through
// Rebuild. Child positions are measured from the parent's centre, with y growing downwards.
class WidgetTest : public EngineTest {
 protected:
  // A reference member needs its object at construction, so the lambda runs in the initialiser.
  // The base fixture is built before it, which is why the engine can already be used here.
  GameObject& canvasRoot = [this]() -> GameObject& {
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    return root;
  }();

  // The default 400 x 100 is part of the slider test's arithmetic: a width of 400 is what turns
  // 100 units of pointer travel into a quarter of the value range.
  GameObject& Widget(const std::string& name, Vec2 size = {400, 100}) {
    GameObject& object = engine.CreateObject(name, &canvasRoot);
    object.rectTransform().SetSize(size);
    object.AddComponent<Image>();
    return object;
  }
};

// Upper-cases letters and digits, drops everything else: an account ID field.
char32_t AccountIdFilter(const std::string&, std::size_t, char32_t added) {
  // Shifts a letter by its distance from 'a': 'x' is 23 past 'a' and becomes 'X', 23 past 'A'.
  if (added >= U'a' && added <= U'z') return added - U'a' + U'A';
  const bool kept = (added >= U'A' && added <= U'Z') || (added >= U'0' && added <= U'9');
  // Returning 0 tells the field to drop the character, so '-' vanishes and the typing goes on with
  // the next one.
  return kept ? added : 0;
}

// One row of the table. A limit of 0 means no limit, as the ten characters of "Player one" show.
struct TypingCase {
  std::size_t limit;
  bool filtered;
  const char* typed;
  const char* expected;
  std::size_t changes;  // one per accepted code point
};

class InputFieldTypingTest : public WidgetTest, public ::testing::WithParamInterface<TypingCase> {};

// The whole string arrives in a single TextEntered call, yet the field handles it one code point
// at a time: each accepted one raises its own onValueChanged, and a refused one raises none.
TEST_P(InputFieldTypingTest, FilterAndLimitShapeTypedText) {
  const TypingCase& c = GetParam();
  GameObject& object = Widget("field");
  auto& field = object.AddComponent<InputField>();
  field.SetCharacterLimit(c.limit);
  if (c.filtered) field.SetFilter(AccountIdFilter);
  std::vector<std::string> changes;
  field.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
  // Without focus the text would go nowhere, so the test stops here if the tap fails to select the
  // field.
  ASSERT_TRUE(engine.Events().Tap(object));
  ASSERT_TRUE(field.IsFocused());
  engine.Events().TextEntered(c.typed);
  EXPECT_EQ(field.Text(), c.expected) << "typed \"" << c.typed << "\": expected \"" << c.expected << "\", got \""
                                      << field.Text() << "\"";
  EXPECT_EQ(changes.size(), c.changes);
  EXPECT_EQ(field.CaretByte(), field.Text().size()) << "the caret follows the typing";
}

// In the first row '-' is dropped by the filter and uses up none of the limit: A, B, 3, X and 9
// fill the five places and q is refused. The row with a limit of 2 keeps two code points that take
// 7 bytes and 3 UTF-16 units, so neither of those is what the limit counts.
INSTANTIATE_TEST_SUITE_P(Table, InputFieldTypingTest,
                         ::testing::Values(TypingCase{5, true, "ab-3x9q", "AB3X9", 5},
                                           TypingCase{5, true, "!!!", "", 0},
                                           TypingCase{0, false, "Player one", "Player one", 10},
                                           TypingCase{3, false, "abcdef", "abc", 3},
                                           // The limit counts characters, not bytes.
                                           TypingCase{4, false, "\u00e9l\u00e8ve!", "\u00e9l\u00e8v", 4},
                                           TypingCase{2, false, "\u732b\U0001F600x", "\u732b\U0001F600", 2},
                                           // Bytes that are no UTF-8 never reach the text.
                                           TypingCase{0, false, "a\xff\xc3" "b\xe2\x82", "ab", 2},
                                           TypingCase{5, true, "\u00e9A", "A", 1}));

// The end-edit callback comes twice: Submit raises submit and then end, and losing the focus
// afterwards raises end again with the same text. A listener on onEndEdit must therefore cope with
// a repeated value.
TEST_F(WidgetTest, InputFieldEditsSubmitsAndEndsEditingOnDeselect) {
  GameObject& object = Widget("field");
  auto& field = object.AddComponent<InputField>();
  std::vector<std::string> events;
  field.onSubmit.AddListener([&](const std::string& text) { events.push_back("submit:" + text); });
  field.onEndEdit.AddListener([&](const std::string& text) { events.push_back("end:" + text); });
  engine.Events().TextEntered("typed before focus");
  EXPECT_EQ(field.Text(), "") << "keys go to the selected field only";

  field.ActivateInputField();
  engine.Events().TextEntered("abc");
  engine.Events().EditKeyPressed(EditKey::Backspace);
  engine.Events().EditKeyPressed(EditKey::Submit);
  EXPECT_EQ(field.Text(), "ab");
  // The field is 400 x 100 and well away from this corner, so the press lands outside it.
  engine.Events().PointerPressed({5, 5});  // a press elsewhere takes the keyboard away
  engine.Events().PointerReleased({5, 5});
  EXPECT_FALSE(field.IsFocused());
  EXPECT_THAT(events, ElementsAre("submit:ab", "end:ab", "end:ab"));

  field.SetCharacterLimit(1);
  EXPECT_EQ(field.Text(), "a") << "a lower limit cuts the text";
}

// Every edit moves by whole code points: one keystroke never leaves half a
// character behind, whatever its byte length.
TEST_F(WidgetTest, InputFieldCaretAndErasingStepOverWholeCharacters) {
  GameObject& object = Widget("field");
  auto& field = object.AddComponent<InputField>();
  field.ActivateInputField();
  // Ten bytes in four code points, each of a different length, so a step of a fixed number of
  // bytes would show up at once.
  engine.Events().TextEntered("a\u00e9\u732b\U0001F600");  // 1, 2, 3 and 4 bytes
  auto press = [&](EditKey key, int times = 1) {
    for (int i = 0; i < times; ++i) engine.Events().EditKeyPressed(key);
  };
  press(EditKey::Backspace);
  EXPECT_EQ(field.Text(), "a\u00e9\u732b");
  // The caret goes from index 3 to 2, which is byte 3, between the two-byte and the three-byte
  // character. CaretIndex counts code points, CaretByte counts bytes.
  press(EditKey::Left);
  EXPECT_EQ(field.CaretIndex(), 2u);
  engine.Events().TextEntered("\u00fc");
  EXPECT_EQ(field.Text(), "a\u00e9\u00fc\u732b") << "typing inserts at the caret";
  // Delete erases the character after the caret and Backspace the one before it. From Home, Delete
  // takes the "a"; Right then passes the two-byte letter and Backspace erases it, which brings the
  // caret back to byte 0.
  press(EditKey::Home);
  press(EditKey::Delete);
  EXPECT_EQ(field.Text(), "\u00e9\u00fc\u732b");
  press(EditKey::Right);
  press(EditKey::Backspace);
  EXPECT_EQ(field.Text(), "\u00fc\u732b");
  EXPECT_EQ(field.CaretByte(), 0u);
  press(EditKey::Backspace);
  press(EditKey::Left);
  EXPECT_EQ(field.Text(), "\u00fc\u732b") << "nothing before the start to erase or pass";
  // The mirror case at the end of the text: Delete finds nothing to erase and Right has nowhere to
  // go.
  press(EditKey::End);
  press(EditKey::Delete);
  press(EditKey::Right);
  EXPECT_EQ(field.CaretByte(), field.Text().size());
  press(EditKey::Backspace, 2);
  EXPECT_EQ(field.Text(), "");
  field.SetText("caf\u00e9");
  EXPECT_EQ(field.CaretIndex(), 4u) << "a new text puts the caret at its end";
}

// The value is the pointer's distance from the left edge over the width. The centre is x 540, so
// the press at 640 gives 300 / 400 = 0.75 and the move to 390 gives 50 / 400 = 0.125. The move to
// 140 is past the edge and is held at 0; the release at the same place reports nothing new.
TEST_F(WidgetTest, SliderTakesItsValueFromThePointerAcrossItsRectangle) {
  GameObject& object = Widget("volume");
  auto& slider = object.AddComponent<Slider>();
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float value) { heard.push_back(value); });
  Vec2 centre = EventSystem::ScreenPosition(object);  // the slider spans x 340..740
  engine.Events().PointerPressed(centre + Vec2{100, 0});
  engine.Events().PointerMoved(centre + Vec2{-150, 0});
  engine.Events().PointerMoved(centre + Vec2{-400, 0});
  engine.Events().PointerReleased(centre + Vec2{-400, 0});
  EXPECT_THAT(heard, ElementsAre(0.75f, 0.125f, 0.0f));

  // A tap on the centre would set 0.5 if the slider still listened. Being non-interactable blocks
  // the pointer only: SetValue below still changes the value.
  slider.SetInteractable(false);
  engine.Events().Tap(object);
  EXPECT_EQ(slider.Value(), 0.0f);
  slider.SetValue(3);
  EXPECT_EQ(slider.Value(), 1.0f) << "values are clamped";
}

// Starting from off, the two taps report true and false. SetIsOn(false) then changes nothing and
// stays silent, while SetIsOnWithoutNotify does change the state but skips the listeners, so the
// toggle ends on with two reports.
TEST_F(WidgetTest, ToggleFlipsOnClickAndReportsChangesOnly) {
  GameObject& object = Widget("sound");
  auto& toggle = object.AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  engine.Events().Tap(object);
  engine.Events().Tap(object);
  toggle.SetIsOn(false);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_THAT(heard, ElementsAre(true, false));
  EXPECT_TRUE(toggle.IsOn());
}

// The row's left edge lies at -170, so the first centre is -170 + 50 = -120 and the next ones
// follow at steps of 100 + 20. An inactive child takes no place, but a child scaled to nothing
// does; otherwise its neighbours would jump during a flip.
TEST_F(WidgetTest, ListLayoutPlacesActiveChildrenInOrder) {
  GameObject& row = engine.CreateObject("row", &canvasRoot);
  row.rectTransform().SetSize({1000, 100});
  auto& layout = row.AddComponent<HorizontalLayout>();
  layout.SetSpacing(20);
  std::vector<GameObject*> tiles;
  for (const char* name : {"t0", "t1", "hidden", "t2"}) {
    GameObject& tile = engine.CreateObject(name, &row);
    tile.rectTransform().SetSize({100, 100});
    tiles.push_back(&tile);
  }
  tiles[2]->SetActive(false);
  tiles[1]->rectTransform().SetScale(0.0f);  // mid-flip: keeps its place
  engine.RunFrames(1);
  // Three active tiles, 3 x 100 + 2 x 20 = 340 wide, centred.
  EXPECT_EQ(tiles[0]->rectTransform().Position(), (Vec2{-120, 0}));
  EXPECT_EQ(tiles[1]->rectTransform().Position(), (Vec2{0, 0}));
  EXPECT_EQ(tiles[3]->rectTransform().Position(), (Vec2{120, 0}));

  GameObject& list = engine.CreateObject("list", &canvasRoot);
  auto& vertical = list.AddComponent<VerticalLayout>();
  vertical.SetSpacing(10);
  vertical.SetPadding(5);
  vertical.SetAlignment(LayoutAlignment::Start);
  vertical.SetFitContent(true);
  for (int i = 0; i < 3; ++i) engine.CreateObject("entry", &list).rectTransform().SetSize({300, 50});
  // Rebuild lays the list out at once, without a frame. The content is 180 high, so its top is at
  // -90 and the first centre at -90 + 5 + 25 = -60.
  vertical.Rebuild();
  EXPECT_EQ(list.rectTransform().Size().y, 180) << "3 x 50 + 2 x 10 + 2 x 5";
  EXPECT_EQ(list.Child(0)->rectTransform().Position(), (Vec2{0, -60}));
  EXPECT_EQ(list.Child(2)->rectTransform().Position(), (Vec2{0, 60}));
}

// Cells of 300 x 200, not the children's own 100 x 100, set the steps: 320 across and 240 down.
// The last row holds two cells, 620 wide, so their centres fall at -160 and 160. The inactive
// sixth child must not count, or that row would be full and start at -320.
TEST_F(WidgetTest, GridLayoutFillsRowsFromTheTopAndCentresAShortLastRow) {
  GameObject& grid = engine.CreateObject("grid", &canvasRoot);
  grid.rectTransform().SetSize({1000, 10});
  auto& layout = grid.AddComponent<GridLayout>(Vec2{300, 200}, 3);
  layout.SetSpacing({20, 40});
  layout.SetFitContent(true);
  for (int i = 0; i < 5; ++i) engine.CreateObject("cell", &grid).rectTransform().SetSize({100, 100});
  engine.CreateObject("hidden", &grid).SetActive(false);
  engine.RunFrames(1);
  EXPECT_EQ(grid.rectTransform().Size().y, 440) << "2 rows of 200 and one gap of 40";
  const Vec2 expected[] = {{-320, -120}, {0, -120}, {320, -120}, {-160, 120}, {160, 120}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(grid.Child(i)->rectTransform().Position(), expected[i]) << "cell " << i;
  }
}

TEST_F(WidgetTest, AnimatorPlaysClipsToTheFrameAndNeverLosesAnEndAction) {
  // At 100 frames a second the clips of 0.5, 0.2 and 0.1 seconds last 50, 20 and 10 frames.
  clock.SetFramesPerSecond(100);
  GameObject& tile = engine.CreateObject("tile", &canvasRoot);
  auto& animator = tile.AddComponent<Animator>();
  std::vector<std::string> painted;
  std::vector<float> poses;
  // A clip is its length, a pose callback given progress from 0 to 1, and an end action. The pose
  // callback may be null, as in the next two clips.
  animator.AddTrigger("reveal", {0.5, [&](float t) { poses.push_back(t); },
                                 [&] { painted.push_back("reveal@" + std::to_string(engine.FrameCount())); }});
  animator.AddTrigger("shake", {0.2, nullptr, [&] { painted.push_back("shake"); }});
  animator.AddFlagClip("is_off", true, {0.1, nullptr, [&] { painted.push_back("cover off"); }});
  engine.RunFrames(1);  // frame 0: the animator starts

  // The first pose is applied inside SetTrigger, before another frame runs, so the tile never
  // shows a frame in its old pose.
  animator.SetTrigger("reveal");
  EXPECT_THAT(poses, ElementsAre(0.0f));
  engine.RunFrames(25);
  EXPECT_FLOAT_EQ(poses.back(), 0.5f) << "frame 25 is half way";
  EXPECT_TRUE(painted.empty());
  engine.RunFrames(25);
  EXPECT_THAT(painted, ElementsAre("reveal@50"));
  EXPECT_FLOAT_EQ(poses.back(), 1.0f);
  EXPECT_FALSE(animator.IsPlaying());

  animator.SetTrigger("reveal");
  // The cut clip's end action runs inside this call, so the frame count in its text is still 50.
  animator.SetTrigger("shake");  // cuts the reveal short, which still paints
  EXPECT_THAT(painted, ElementsAre("reveal@50", "reveal@50"));
  EXPECT_EQ(animator.PlayingName(), "shake");

  // The flag's clip replaces the shake, whose end action runs first; the cover clip then needs
  // only 10 of the 20 frames.
  animator.SetBool("is_off", true);
  animator.SetBool("is_off", true);  // no change, no clip
  engine.RunFrames(20);
  EXPECT_THAT(painted, ElementsAre("reveal@50", "reveal@50", "shake", "cover off"));
  EXPECT_TRUE(animator.GetBool("is_off"));
  animator.SetTrigger("no such trigger");
  EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(WidgetTest, ParticleBurstRemovesItsObjectAfterItsLifetime) {
  clock.SetFramesPerSecond(100);
  GameObject& effect = engine.CreateObject("win", &canvasRoot);
  auto& burst = effect.AddComponent<ParticleBurst>(30, 0.5);
  // The handle is taken while the object lives, because it can tell afterwards that the object is
  // gone. The burst reference must not be used after the second run of frames.
  Handle<GameObject> handle = effect.handle();
  engine.RunFrames(26);  // frames 0..25: 0.25 s of life
  EXPECT_FLOAT_EQ(burst.Progress(), 0.5f);
  engine.RunFrames(25);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace zr::testing
