// Window pixels to canvas (any window shape, high-density screens), and real SDL
// events reaching the right objects: clicks, drags, touches and keys.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

using ::testing::ElementsAre;

// Checks the way from a window point to a canvas point, then sends made-up SDL events through the
// platform and looks at what the objects and the key hub receive. The helpers of SdlInputTest fill
// SDL's queue and Deliver() has the platform read it, so several events can be queued first and
// are handled in order. Clicks, drops and drag ends go to one shared list of notes, which makes
// their order visible; key presses are collected by a subscriber. The mapping needs both window
// points and drawable pixels, which differ on high-density screens.
TEST(PointerMappingTest, TheCanvasCoversTheWindowAndWindowPointsLandOnIt) {
  struct Case {
    const char* what;
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    Vec2 canvasSize;
    Vec2 window;
    Vec2 canvas;
  };
  // The scale is the smaller of width / 1080 and height / 1920. For 1280 x 800 that is 800 / 1920,
  // about 0.417, and 1280 pixels then hold 3072 canvas units; for 540 x 1200 it is 0.5, giving
  // 1080 x 2400.
  const Case cases[] = {
      {"portrait window, top-left", 540, 960, 540, 960, {1080, 1920}, {0, 0}, {0, 0}},
      {"portrait window, centre", 540, 960, 540, 960, {1080, 1920}, {270, 480}, {540, 960}},
      {"high-density screen: twice the pixels", 540, 960, 1080, 1920, {1080, 1920}, {270, 480}, {540, 960}},
      {"square window: the canvas grows sideways", 960, 960, 960, 960, {1920, 1920}, {480, 480}, {960, 960}},
      {"wide window: its left edge is the canvas's", 1280, 800, 1280, 800, {3072, 1920}, {0, 400}, {0, 960}},
      {"tall window: the canvas grows downward", 540, 1200, 540, 1200, {1080, 2400}, {540, 1200}, {1080, 2400}},
  };
  for (const Case& c : cases) {
    InputGeometry geometry{c.windowWidth, c.windowHeight, CanvasView::Fit(c.drawableWidth, c.drawableHeight)};
    EXPECT_NEAR(geometry.view.canvasSize.x, c.canvasSize.x, 0.01) << c.what;
    EXPECT_NEAR(geometry.view.canvasSize.y, c.canvasSize.y, 0.01) << c.what;
    // The result is in drawable pixels, so dividing by the view's scale gives canvas units. On the
    // high-density screen (270, 480) becomes (540, 960) pixels at a scale of 1.
    Vec2 screen = SdlInput::EventScreenFromWindow(c.window, geometry);
    Vec2 canvas = screen / geometry.view.scale;
    EXPECT_NEAR(canvas.x, c.canvas.x, 0.01) << c.what;
    EXPECT_NEAR(canvas.y, c.canvas.y, 0.01) << c.what;
  }
}

// Notes drops and drags on the objects that get them.
class DropNotes : public Component, public DropHandler {
 public:
  // Only a reference is kept, so the list must outlive the component.
  explicit DropNotes(std::vector<std::string>& notes) : _notes(notes) {}
  void OnDrop(const PointerEventData& data) override {
    _notes.push_back(gameObject().Name() + " got " + (data.pointerDrag ? data.pointerDrag->Name() : "nothing"));
  }

 private:
  std::vector<std::string>& _notes;
};

class DragNotes : public Component, public DragHandler, public EndDragHandler {
 public:
  explicit DragNotes(std::vector<std::string>& notes) : _notes(notes) {}
  // Moves are only counted, so the notes hold just the drop and the end of the drag, in the order
  // they came.
  void OnDrag(const PointerEventData&) override { ++drags; }
  void OnEndDrag(const PointerEventData&) override { _notes.push_back(gameObject().Name() + " drag ended"); }
  int drags = 0;

 private:
  std::vector<std::string>& _notes;
};

class SdlInputTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    root = &Screen();
    engine.Step();
  }

  GameObject& ButtonAt(const char* name, Vec2 position) {
    GameObject& object = Box(*root, name, position, {200, 120});
    object.AddComponent<Image>("button");
    // The listener keeps the name pointer itself, so callers pass literals or other text that
    // lasts as long as the button.
    object.AddComponent<Button>().onClick.AddListener([this, name] { notes.push_back(std::string(name) + " clicked"); });
    return object;
  }

  // SDL mouse events at canvas points, in window points of the 540 x 960 window.
  void Mouse(Uint32 type, Vec2 canvas, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    // The 1080 x 1920 canvas fills the 540 x 960 window at two units to a point, so (790, 960) is
    // sent as (395, 480).
    Vec2 window = canvas / 2;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(window.x);
      event.motion.y = static_cast<int>(window.y);
      event.motion.which = which;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.x = static_cast<int>(window.x);
      event.button.y = static_cast<int>(window.y);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.which = which;
    }
    // SDL copies the event into its queue, so the local one may go.
    SDL_PushEvent(&event);
  }
  void Finger(Uint32 type, Vec2 canvas) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 7;
    // SDL gives touches as shares of the window from 0 to 1: canvas x 540 is sent as 0.5.
    event.tfinger.x = canvas.x / 1080;
    event.tfinger.y = canvas.y / 1920;
    SDL_PushEvent(&event);
  }
  void Key(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  }
  void Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // SDL's text event holds a fixed array; longer text is cut to fit, terminator included.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  // ASSERT_TRUE returns from Deliver() only, so after a false result the test is marked as failed
  // but goes on.
  void Deliver() { ASSERT_TRUE(platform->HandleEvents(engine)); }

  GameObject* root = nullptr;
  std::vector<std::string> notes;
};

TEST_F(SdlInputTest, AMouseClickReachesTheButtonUnderIt) {
  ButtonAt("left", {-250, 0});
  ButtonAt("right", {250, 0});
  Mouse(SDL_MOUSEBUTTONDOWN, {540 + 250, 960});
  Mouse(SDL_MOUSEBUTTONUP, {540 + 250, 960});
  Deliver();
  EXPECT_THAT(notes, ElementsAre("right clicked"));
}

TEST_F(SdlInputTest, ATouchCountsOnceEvenWithTheMouseEventsMadeUpFromIt) {
  ButtonAt("button", {0, 0});
  Finger(SDL_FINGERDOWN, {540, 960});
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch. Counting it as well would
  // note a second click, and ElementsAre allows exactly one.
  Mouse(SDL_MOUSEBUTTONDOWN, {540, 960}, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, {540, 960});
  Mouse(SDL_MOUSEBUTTONUP, {540, 960}, SDL_TOUCH_MOUSEID);
  Deliver();
  EXPECT_THAT(notes, ElementsAre("button clicked"));
}

TEST_F(SdlInputTest, AMouseDragDropsTheTileOnTheSlotUnderThePointer) {
  GameObject& slot = Box(*root, "slot", {0, -400}, {200, 200});
  slot.AddComponent<Image>("socket");
  slot.AddComponent<DropNotes>(notes);
  Box(*root, "otherSlot", {300, -400}, {200, 200}).AddComponent<DropNotes>(notes);
  GameObject& tile = Box(*root, "tile", {0, 400}, {160, 160});
  tile.AddComponent<Image>("tile");
  auto& drag = tile.AddComponent<DragNotes>(notes);
  Mouse(SDL_MOUSEBUTTONDOWN, {540, 1360});
  // Nine moves in steps of 100 from the tile's centre to the slot's, 560 included; the release
  // comes at that last point.
  for (float y = 1360; y >= 560; y -= 100) Mouse(SDL_MOUSEMOTION, {540, y});
  Mouse(SDL_MOUSEBUTTONUP, {540, 560});
  Deliver();
  EXPECT_GT(drag.drags, 0);
  // The drop comes before the end of the drag, and the other slot, 300 units to the side, hears
  // nothing.
  EXPECT_THAT(notes, ElementsAre("slot got tile", "tile drag ended"));
}

TEST_F(SdlInputTest, KeysGoToTheKeyHubUnlessAFieldIsSelected) {
  std::vector<std::string> keys;
  auto subscription = engine.Keys().Subscribe([&](const KeyPress& press) {
    keys.push_back(press.kind == KeyKind::Letter   ? std::string(1, press.letter)
                   : press.kind == KeyKind::Enter  ? "<enter>"
                   : press.kind == KeyKind::Escape ? "<escape>"
                                                   : "<back>");
  });
  Key(SDLK_c);
  Key(SDLK_BACKSPACE);
  Key(SDLK_RETURN);
  Key(SDLK_1);  // not a letter
  Text("c");    // text input alone reaches no field
  Key(SDLK_ESCAPE);
  Deliver();
  EXPECT_THAT(keys, ElementsAre("C", "<back>", "<enter>", "<escape>"));

  GameObject& fieldObject = Box(*root, "field", {0, 0}, {600, 120});
  fieldObject.AddComponent<Image>("field");
  auto& field = fieldObject.AddComponent<InputField>();
  std::vector<std::string> submitted;
  field.onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
  field.ActivateInputField();
  keys.clear();
  // With a field selected the letter key itself writes nothing and only the text event does, so
  // this pair gives one a. Typing a and b, deleting the b and adding z leaves az, which Enter
  // submits.
  Key(SDLK_a);
  Text("a");
  Text("b");
  Key(SDLK_BACKSPACE);
  Text("z");
  Key(SDLK_RETURN);
  Deliver();
  EXPECT_EQ(field.Text(), "az");
  EXPECT_THAT(submitted, ElementsAre("az"));
  EXPECT_TRUE(keys.empty());
  Key(SDLK_ESCAPE);
  Deliver();
  EXPECT_FALSE(field.IsFocused()) << "Escape leaves the field";
  EXPECT_TRUE(keys.empty()) << "and goes back only with the next press";
}

// The keys that move the focus and scroll, with Shift on Tab; a held Space
// presses once; Tab leaves a selected field for the next button.
TEST_F(SdlInputTest, NavigationKeysGoToTheKeyHubAndTabLeavesAField) {
  std::vector<std::pair<KeyKind, bool>> keys;
  auto subscription = engine.Keys().Subscribe([&](const KeyPress& press) { keys.emplace_back(press.kind, press.shift); });
  engine.Keys().SetFirstRefusal(nullptr);  // the hub alone, without the focus
  Key(SDLK_TAB);
  Key(SDLK_TAB, KMOD_LSHIFT);
  Key(SDLK_TAB, KMOD_NONE, 1);
  Key(SDLK_SPACE);
  Key(SDLK_SPACE, KMOD_NONE, 1);
  Key(SDLK_DOWN, KMOD_LSHIFT);
  Key(SDLK_UP);
  Key(SDLK_PAGEDOWN, KMOD_NONE, 1);
  Key(SDLK_PAGEUP);
  Key(SDLK_HOME);
  Key(SDLK_END);
  Deliver();
  // Eleven keys give ten entries: the held Space is dropped, while the held Tab and PageDown still
  // pass. Shift is reported for Tab but not for Down.
  EXPECT_THAT(keys, ElementsAre(std::pair{KeyKind::Tab, false}, std::pair{KeyKind::Tab, true},
                                std::pair{KeyKind::Tab, false}, std::pair{KeyKind::Space, false},
                                std::pair{KeyKind::Down, false}, std::pair{KeyKind::Up, false},
                                std::pair{KeyKind::PageDown, false}, std::pair{KeyKind::PageUp, false},
                                std::pair{KeyKind::Home, false}, std::pair{KeyKind::End, false}));

  GameObject& fieldObject = Box(*root, "field", {0, 0}, {600, 120});
  fieldObject.AddComponent<Image>("field");
  auto& field = fieldObject.AddComponent<InputField>();
  field.ActivateInputField();
  keys.clear();
  Key(SDLK_SPACE);
  Key(SDLK_END);
  Deliver();
  EXPECT_TRUE(keys.empty()) << "a selected field keeps Space and End";
  Key(SDLK_TAB);
  Deliver();
  EXPECT_FALSE(field.IsFocused());
  // One press of Tab does two things: it leaves the field and still reaches the hub.
  EXPECT_THAT(keys, ElementsAre(std::pair{KeyKind::Tab, false}));
}

// Non-ASCII text as the window system delivers it (one UTF-8 event per
// character or per committed composition), edited with the caret keys, and a
// pasted line, all reach the selected field whole.
TEST_F(SdlInputTest, AFieldTakesUtf8TextCaretKeysAndAPaste) {
  GameObject& fieldObject = Box(*root, "field", {0, 0}, {600, 120});
  fieldObject.AddComponent<Image>("field");
  auto& field = fieldObject.AddComponent<InputField>();
  field.ActivateInputField();
  Text("J");
  Text("\u00f6");
  Text("rg \u5c0f\u660e");
  // Backspace takes the whole last character, three bytes in UTF-8, and Home with Delete takes the
  // J. End and Left put the caret before the remaining Chinese character, so the emoji lands
  // between the space and it.
  Key(SDLK_BACKSPACE);
  Key(SDLK_HOME);
  Key(SDLK_DELETE);
  Key(SDLK_END);
  Key(SDLK_LEFT);
  Text("\U0001F600");
  Deliver();
  EXPECT_EQ(field.Text(), "\u00f6rg \U0001F600\u5c0f");

  ASSERT_EQ(SDL_SetClipboardText("Zo\u00eb\nsecond line"), 0) << SDL_GetError();
  field.SetText("");
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&paste);
  Deliver();
  EXPECT_EQ(field.Text(), "Zo\u00eb") << "the first line of the clipboard is pasted";
}

// Counts frames; pushes a quit request on the frame given.
class QuitOnFrame : public Component {
 public:
  QuitOnFrame(int& frames, int quitOn) : _frames(frames), _quitOn(quitOn) {}
  void Update() override {
    // Counting starts at 1, and only the exact frame pushes a quit, so a loop that went on would
    // not push another.
    if (++_frames != _quitOn) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

 private:
  int& _frames;
  int _quitOn;
};

TEST_F(SdlInputTest, ClosingTheWindowEndsTheLoopAfterThatFrame) {
  int frames = 0;
  root->AddComponent<QuitOnFrame>(frames, 3);
  platform->Run(engine);
  EXPECT_EQ(frames, 3) << "no frame runs once the quit is read";
}

}  // namespace
}  // namespace zr::testing
