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
#include "shell/scene_names.h"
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

std::string Countdown(std::chrono::microseconds left) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return text;
}

void BuildPicker(Engine& engine) {
  GameObject& root = engine.CreateObject(std::string(SceneNames::MainMenuScene));
  root.AddComponent<Canvas>();
  Instantiate(BackgroundTemplate(), root).InitBackground();
  Instantiate(InfoContainerTemplate(), root).Setup();
  ShellLayout::AddLabel(root, "Dailies", "TODAY'S WORDS", 64, {0, kDailyTop - 130}, {900, 90});
  ShellLayout::AddLabel(root, "Challenges", "CHALLENGE RUNS", 64, {0, kChallengeTop - 130}, {900, 90});

  auto& picker = root.AddComponent<RoundPicker>();
  for (int i = 0; i < 3; ++i) {
    const RoundRequest daily{RoundType::Daily, kDifficulties[i]};
    Button& button = ShellLayout::AddButton(root, std::string("Daily") + kNames[i], std::string("DAILY - ") + kNames[i],
                                            {0, kDailyTop + kPitch * static_cast<float>(i)}, kButtonSize);
    button.onClick.AddListener([daily] { StartRound(daily); });
    TextLabel& wait = ShellLayout::AddLabel(root, std::string("Wait") + kNames[i], "", 52,
                                            {0, kDailyTop + kPitch * static_cast<float>(i)}, kButtonSize);
    picker.dailies.push_back({MakeHandle(button), MakeHandle(wait)});

    const RoundRequest challenge{RoundType::Challenge, kDifficulties[i]};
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
  LoadingScreenController::Instance->MoveToTestGameScene();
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

void RegisterRoundPickerScene(SceneManager& scenes) {
  scenes.Register(std::string(SceneNames::MainMenuScene), [](Engine& engine) { BuildPicker(engine); });
}

}  // namespace zr
