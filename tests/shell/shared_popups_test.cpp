/*
 * Runs the shared popups, particle effects, backgrounds and button colours on an engine whose time
 * moves when a test steps it, so deadlines can be checked to the frame. Popups are instantiated
 * from their templates under a canvas, and the audio output records what is played, which lets the
 * tests order an action against the click sound. Backgrounds depend on the equipped theme of an
 * account, so those tests use a whole service world with a signed-up player. The colour cases need
 * neither and build a small engine of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/particle_burst.h"
#include "platform/log.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/seeded_random.h"
#include "shell/audio_utility.h"
#include "shell/background_controller.h"
#include "shell/button_text_color_changer.h"
#include "platform/engine/button.h"
#include "platform/engine/text_label.h"
#include "shell/confirmation_popup.h"
#include "shell/destroy_after_time.h"
#include "shell/error_popup_controller.h"
#include "shell/particle_utility.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

// In microseconds, the unit of TimeMicros(); RunFor and the popup times take seconds.
constexpr std::int64_t Second = 1'000'000;

// A screen canvas on a 100 fps engine, with the audio service recording its
// effects.
class SharedPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Frames of 10 ms make whole seconds fall on a frame (3 s is 300 frames), which the exact
    // comparison of the leaving time relies on.
    frames.SetFramesPerSecond(100);
    AudioAssets sounds{{}, {RecordingAudioOutput::MakeClip("ui_click")}, 1};
    engine.CreateObject("Audio").AddComponent<AudioUtility>(output, preferences, random, std::move(sounds));
    canvas.AddComponent<Canvas>();
    engine.Step();
  }

  // Counts the Play calls on the effects source since the fixture was set up; other kinds of call
  // add 0. The total is not reset between steps of a test, so expectations are running totals.
  int Clicks() const {
    int clicks = 0;
    for (const auto& call : output.Source(1).Calls()) clicks += call.kind == RecordingSoundSource::Call::Kind::Play;
    return clicks;
  }

  RecordingAudioOutput output;
  MemoryPreferences preferences;
  SeededRandom random;
  VirtualFrameClock frames;
  Engine engine{frames};
  // Its initialiser uses the engine, so it has to stay below it.
  GameObject& canvas = engine.CreateObject("Canvas");
};

// Looks at the vertical overlap alone, as the popups wait above the screen. Touching an edge
// counts as off: with a canvas 1920 high, a rect 100 high centred at 1970 starts at 1920 and is
// off, while at 1969 it is on.
bool OnCanvas(const GameObject& object) {
  Rect rect = object.rectTransform().WorldRect();
  return rect.center.y + rect.size.y / 2 > 0 && rect.center.y - rect.size.y / 2 < Canvas::ReferenceSize.y;
}

// A new message does not cancel the timer of the one before. The first starts at 0 s and the
// second at 2 s, both for 3 s, and the popup leaves at 3 s, not at 5 s.
TEST_F(SharedPopupsTest, AnEarlierMessagesTimerTakesALaterMessageAway) {
  ErrorPopupController& popup = Instantiate(ErrorPopupTemplate(), canvas);
  engine.Step();
  EXPECT_FALSE(OnCanvas(popup.gameObject())) << "waits above the screen";

  const std::int64_t start = engine.TimeMicros();
  popup.FireErrorPopup("WORD NOT IN THE LIST!", 3);
  engine.RunFor(1);
  EXPECT_TRUE(OnCanvas(popup.gameObject()));
  engine.RunFor(1);
  popup.FireErrorPopup("NOT ENOUGH LETTERS!", 3);
  EXPECT_EQ(popup.label->Text(), "NOT ENOUGH LETTERS!");

  std::optional<std::int64_t> leftAt;
  // The limit of 10 s ends the loop if the popup stays up, and the ASSERT below then reports it.
  while (!leftAt && engine.TimeMicros() < start + 10 * Second) {
    engine.Step();
    // Read after the Step, so this is the time of the frame in which the leave animation began.
    if (popup.anim->PlayingName() == "leave") leftAt = engine.TimeMicros();
  }
  ASSERT_TRUE(leftAt);
  EXPECT_EQ(*leftAt, start + 3 * Second) << "1 s after the second message appeared";
  engine.RunFor(0.5);
  EXPECT_FALSE(OnCanvas(popup.gameObject()));
}

TEST_F(SharedPopupsTest, AMessageWithoutATimeStaysUp) {
  ErrorPopupController& popup = Instantiate(ErrorPopupTemplate(), canvas);
  // Zero and negative times both mean no timer. One popup serves both passes, so the second
  // message arrives while the first is still up.
  for (float time : {0.0f, -1.0f}) {
    popup.FireErrorPopup("SKATE", time);
    engine.RunFor(20);
    EXPECT_TRUE(OnCanvas(popup.gameObject())) << "time " << time;
  }
}

TEST_F(SharedPopupsTest, TheConfirmationActionRunsBeforeThePopupHidesAndBeforeTheClick) {
  ConfirmationPopup& popup = Instantiate(ConfirmationPopupTemplate(), canvas);
  EXPECT_FALSE(popup.IsShown());
  std::vector<std::string> seen;
  popup.SetPopup("BUY THIS THEME?", "BUY", [&] {
    // Records the state at the moment the action runs; after the tap it could no longer be told
    // whether hiding or the click came first.
    seen.push_back(std::string(popup.IsShown() ? "shown" : "hidden") + ", clicks " + std::to_string(Clicks()));
  });
  ASSERT_TRUE(popup.IsShown());
  EXPECT_EQ(popup.confirmationText->Text(), "BUY THIS THEME?");
  EXPECT_EQ(popup.buttonText->Text(), "BUY");

  // The tap is handled within this call, so the results are checked without stepping a frame.
  EXPECT_TRUE(engine.Events().Tap(popup.button->gameObject()));
  EXPECT_EQ(seen, std::vector<std::string>{"shown, clicks 0"});
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(SharedPopupsTest, TheExitButtonRunsNothingAndANewQuestionReplacesTheAction) {
  ConfirmationPopup& popup = Instantiate(ConfirmationPopupTemplate(), canvas);
  std::vector<std::string> ran;
  popup.SetPopup("FIRST?", "YES", [&] { ran.push_back("first"); });
  GameObject* exit = popup.gameObject().FindChild("panel/exitButton");
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(engine.Events().Tap(*exit));
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(popup.IsShown());
  // Leaving by the exit button clicks as well, although no action runs.
  EXPECT_EQ(Clicks(), 1);

  popup.SetPopup("SECOND?", "OK", [&] { ran.push_back("second"); });
  engine.Events().Tap(popup.button->gameObject());
  // One entry shows both that the new action ran and that the dismissed one was not kept beside
  // it.
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(SharedPopupsTest, ParticleEffectsAppearAtTheTopLevelAndRemoveThemselves) {
  auto& particles = engine.CreateObject("Particles").AddComponent<ParticleUtility>();
  EXPECT_EQ(ParticleUtility::Instance, &particles);
  struct Case {
    const char* name;
    std::function<GameObject&(Vec2)> spawn;
    // Seconds from spawning to removal, probed 50 ms to either side: the win effect has to be
    // there at 1.95 s and gone at 2.05 s.
    double gone;
  };
  // The lambdas spell out their reference return type; without it they would return by value and
  // not hand back the spawned object itself.
  const Case cases[] = {
      {"win", [&](Vec2 pos) -> GameObject& { return particles.SpawnGenericWinParticlesAtLocation(pos); }, 2.0},
      {"coin", [&](Vec2 pos) -> GameObject& { return particles.SpawnGenericCoinParticlesAtLocation(pos); }, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& effect = c.spawn({300, 1400});
    // Taken while the effect exists, because the plain reference must not be used once the effect
    // has removed itself, whereas the handle then tests false.
    Handle<GameObject> handle = effect.handle();
    EXPECT_EQ(effect.Parent(), nullptr);
    EXPECT_EQ(effect.rectTransform().WorldPosition(), (Vec2{300, 1400}));
    EXPECT_EQ(effect.rectTransform().Scale(), (Vec2{1, 1}));
    EXPECT_FALSE(effect.GetComponentsInChildren<ParticleBurst>().empty());
    engine.RunFor(c.gone - 0.05);
    EXPECT_TRUE(handle) << "still playing";
    engine.RunFor(0.1);
    EXPECT_FALSE(handle) << "removed itself";
  }
}

TEST_F(SharedPopupsTest, DestroyAfterTimeCountsFromWhenItsObjectIsEnabled) {
  GameObject& shown = engine.CreateObject("shown");
  shown.AddComponent<DestroyAfterTime>(0.5f);
  GameObject& waiting = engine.CreateObject("waiting");
  waiting.AddComponent<DestroyAfterTime>(0.5f);
  // Switched off before a frame has run, so its countdown has not begun.
  waiting.SetActive(false);
  Handle<GameObject> shownHandle = shown.handle();
  Handle<GameObject> waitingHandle = waiting.handle();

  engine.RunFor(0.45);
  EXPECT_TRUE(shownHandle);
  engine.RunFor(0.1);
  EXPECT_FALSE(shownHandle);

  engine.RunFor(2);
  // Stops the test here on failure, since the lines below use the object again.
  ASSERT_TRUE(waitingHandle) << "an inactive object is not counted down";
  waiting.SetActive(true);
  engine.RunFor(0.2);
  waiting.SetActive(false);  // hiding it again does not save it
  // The countdown goes on while hidden: 0.2 s shown and 0.25 s hidden make 0.45 s, still under 0.5
  // s, and the next 0.1 s passes it.
  engine.RunFor(0.25);
  EXPECT_TRUE(waitingHandle);
  engine.RunFor(0.1);
  EXPECT_FALSE(waitingHandle);
}

class BackgroundControllerTest : public ::testing::Test {
 protected:
  testing::ServiceWorld world{testing::StoreKind::Memory};
};

TEST_F(BackgroundControllerTest, BuildsTheEquippedThemesBackgroundFillingTheCanvas) {
  world.SignUp(world.Device(), "Ada");
  GameObject& canvas = world.engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  const auto& themes = ThemeUtility::Instance->allThemes();
  // With two themes or more, the first and the last are different entries, so the loop compares
  // two backgrounds.
  ASSERT_GE(themes.size(), 2u);
  for (const Theme* theme : {&themes.front(), &themes.back()}) {
    SCOPED_TRACE(theme->displayName);
    // InitBackground takes no theme, so the one to build has to be equipped beforehand.
    world.Device().accounts->EquipTheme(theme->id);
    BackgroundController& background = Instantiate(BackgroundTemplate(), canvas);
    background.InitBackground();
    GameObject* built = background.backgroundTransform->FindChild("Background");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetComponent<Image>()->Sprite(), theme->backgroundTemplate);
    EXPECT_EQ(built->rectTransform().WorldRect().size, Canvas::ReferenceSize);
    // Half of the 1080 by 1920 reference size; together with the size check it means that the
    // canvas is covered exactly.
    EXPECT_EQ(built->rectTransform().WorldPosition(), (Vec2{540, 960}));
    EXPECT_EQ(built->rectTransform().Scale(), (Vec2{1, 1}));
    Destroy(background.gameObject());
  }
}

TEST_F(BackgroundControllerTest, WithoutAnEquippedThemeNothingIsBuilt) {
  world.SignUp(world.Device(), "Ada");
  // The test rests on no theme having this ID; the account takes it all the same.
  world.Device().accounts->EquipTheme(987654);
  GameObject& canvas = world.engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  BackgroundController& background = Instantiate(BackgroundTemplate(), canvas);
  // Opened after the set-up, so that lines logged by signing up or equipping cannot satisfy the
  // check below.
  LogCapture log;
  background.InitBackground();
  EXPECT_EQ(background.gameObject().ChildCount(), 0u);
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

// The interactable flag picks the open or the closed text, which is then parsed as hex pairs: C8
// is 200, and 10 20 30 40 gives 16, 32, 48 and an alpha of 64. Six digits mean an alpha of 255. If
// the picked text does not parse, the label keeps its colour and the other text is not tried, even
// when that one is valid.
TEST(ButtonTextColorChanger, ColoursTheLabelByTheButtonAndKeepsItForAColourThatDoesNotParse) {
  struct Case {
    const char* what;
    bool interactable;
    const char* open;
    const char* closed;
    Color expected;
  };
  // Differs from the colours the valid texts give, so an untouched label cannot be mistaken for a
  // coloured one.
  constexpr Color kBefore{1, 2, 3, 255};
  const Case cases[] = {
      {"tappable, defaults", true, "#FFFFFF", "#C8C8C8", {255, 255, 255, 255}},
      {"not tappable, defaults", false, "#FFFFFF", "#C8C8C8", {200, 200, 200, 255}},
      {"lower case with alpha", true, "#10203040", "#C8C8C8", {16, 32, 48, 64}},
      {"open colour unparsable", true, "white", "#C8C8C8", kBefore},
      {"closed colour too short", false, "#FFFFFF", "#C8C", kBefore},
      {"closed colour empty", false, "#FFFFFF", "", kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualFrameClock frames(60);
    Engine engine(frames);
    GameObject& object = engine.CreateObject("button");
    auto& button = object.AddComponent<Button>();
    auto& label = object.AddComponent<TextLabel>();
    label.SetColor(kBefore);
    auto& changer = object.AddComponent<ButtonTextColorChanger>();
    changer.buttonText = MakeHandle(label);
    changer.tabOpenTextColor = c.open;
    changer.tabClosedTextColor = c.closed;
    button.SetInteractable(c.interactable);
    changer.UpdateButton();
    EXPECT_EQ(label.GetColor(), c.expected);
  }
}

}  // namespace
}  // namespace zr
