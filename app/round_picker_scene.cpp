#include "app/round_picker_scene.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "records/dailies_utility.h"
#include "shell/audio_utility.h"
#include "shell/background_controller.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "common/scene_names.h"
#include "shell/shell_layout.h"
#include "words/current_round_utility.h"

namespace zr {

namespace {

constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};
constexpr const char* kNames[] = {"EASY", "MEDIUM", "HARD"};
constexpr Vec2 kButtonSize{820, 130};
constexpr float kDailyTop = -330;
constexpr float kChallengeTop = 370;
constexpr float kPitch = 160;
// Headings and notes sit on a band of the header's colour, so white text reads
// on every theme's background, light or dark.
constexpr Vec2 kHeadingSize{820, 96};
// A played daily's note: the header's colour, lighter than a heading.
constexpr Color kNoteBand{ShellLayout::PanelColor.r, ShellLayout::PanelColor.g, ShellLayout::PanelColor.b, 200};
constexpr float kHeadingGap = 135;

std::string Countdown(std::chrono::microseconds left) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return text;
}

TextLabel& AddBandLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                        Vec2 position, Vec2 size, Color band = ShellLayout::PanelColor) {
  Image& backing = ShellLayout::AddImage(parent, name, "panel", band, position, size);
  backing.SetRaycastTarget(false);
  return backing.gameObject().AddComponent<TextLabel>(text, fontSize, ShellLayout::TextColor);
}

void BuildPicker(Engine& engine, Board board) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::MainMenuScene));
  root.AddComponent<Canvas>();
  Instantiate(BackgroundTemplate(), root).InitBackground();
  Instantiate(InfoContainerTemplate(), root).Setup();
  AddBandLabel(root, "Dailies", "TODAY'S WORDS", 60, {0, kDailyTop - kHeadingGap}, kHeadingSize);
  AddBandLabel(root, "Challenges", "CHALLENGE RUNS", 60, {0, kChallengeTop - kHeadingGap}, kHeadingSize);

  auto& picker = root.AddComponent<RoundPicker>();
  for (int i = 0; i < 3; ++i) {
    const RoundRequest daily{RoundType::Daily, kDifficulties[i], board};
    Button& button = ShellLayout::AddButton(root, std::string("Daily") + kNames[i], std::string("DAILY - ") + kNames[i],
                                            {0, kDailyTop + kPitch * static_cast<float>(i)}, kButtonSize);
    button.onClick.AddListener([daily] { StartRound(daily); });
    TextLabel& wait = AddBandLabel(root, std::string("Wait") + kNames[i], "", 48,
                                   {0, kDailyTop + kPitch * static_cast<float>(i)}, kButtonSize, kNoteBand);
    picker.dailies.push_back({MakeHandle(button), MakeHandle(wait)});

    const RoundRequest challenge{RoundType::Challenge, kDifficulties[i], board};
    Button& run = ShellLayout::AddButton(root, std::string("Challenge") + kNames[i],
                                         std::string("CHALLENGE - ") + kNames[i],
                                         {0, kChallengeTop + kPitch * static_cast<float>(i)}, kButtonSize);
    run.onClick.AddListener([challenge] { StartRound(challenge); });
  }
}

}  // namespace

void StartRound(const RoundRequest& request) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (request.type == RoundType::Daily) {
    CurrentRoundUtility::Instance->StartDailyRound(request.difficulty);
  } else {
    CurrentRoundUtility::Instance->StartChallengeRound(request.difficulty);
  }
  if (request.board == Board::Grid) {
    LoadingScreenController::Instance->MoveToGameScene();
  } else {
    LoadingScreenController::Instance->MoveToTestGameScene();
  }
}

void RoundPicker::Awake() {
  LoadingScreenController::Instance->FinishLoadingScene();
}

void RoundPicker::Update() { ShowDailies(); }

void RoundPicker::ShowDailies() {
  const auto* records = DailiesUtility::Instance;
  for (std::size_t i = 0; i < dailies.size(); ++i) {
    const bool played = records != nullptr && records->HasPlayerPlayedTodayByDifficulty(kDifficulties[i]);
    if (auto* button = dailies[i].button.Get()) button->gameObject().SetActive(!played);
    if (auto* label = dailies[i].label.Get()) {
      label->gameObject().SetActive(played);
      if (played) label->SetText(std::string(kNames[i]) + " DONE - NEXT IN " + Countdown(records->TimeUntilTomorrow()));
    }
  }
}

void RegisterRoundPickerScene(SceneManager& scenes, Board board) {
  scenes.Register(std::string(SceneNames::MainMenuScene), [board](Engine& engine) { BuildPicker(engine, board); });
}

}  // namespace zr
