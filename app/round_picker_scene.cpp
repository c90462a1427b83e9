/*
 * Builds the menu page that offers one daily and one challenge run per difficulty, and starts the
 * round that is chosen. BuildPicker makes the buttons, each of which holds its own RoundRequest
 * and passes it to StartRound. It also hands RoundPicker a button and a note for each daily.
 * RoundPicker then checks the records every frame and shows the button or the note. The
 * difficulty's index ties the constant arrays and the picker's list together.
 */
#include "app/round_picker_scene.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "common/layout/widgets.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "records/dailies_utility.h"
#include "shell/audio_utility.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shell/screen_root.h"
#include "words/current_round_utility.h"

namespace zr {

namespace {

// Read by the same index as kNames and RoundPicker's dailies, so all three must keep the same
// order and length.
constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};
constexpr const char* kNames[] = {"EASY", "MEDIUM", "HARD"};
constexpr Vec2 kButtonSize{820, 130};
constexpr float kButtonSpacing = 30;
constexpr float kHeadingSpacing = 22;
constexpr float kSectionSpacing = 132;
// Headings and notes sit on a band of the header's colour, so white text reads
// on every theme's background, light or dark.
constexpr Vec2 kHeadingSize{820, 96};
// A played daily's note: the header's colour, lighter than a heading.
constexpr Color kNoteBand{ui::Palette::Band.r, ui::Palette::Band.g, ui::Palette::Band.b, 200};

// Hours and minutes, with leftover seconds dropped: 3 h 5 min 59 s is 185 minutes, shown as
// "03:05". The last minute of the day reads "00:00".
std::string Countdown(std::chrono::microseconds left) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return text;
}

// Returns the text, not the band, so callers can fill it in later.
TextLabel& AddBandLabel(GameObject& parent, const std::string& name, const ui::TextStyle& style, Vec2 size,
                        Color band) {
  Image& backing = ui::AddImage(parent, name, "panel", band, size);
  // A daily's note shares its slot with a button of the same size, so the band must not catch the
  // clicks meant for that button.
  backing.SetRaycastTarget(false);
  return ui::AddText(backing.gameObject(), "", style.In(ui::Palette::OnDark));
}

// A heading on its band over a column of buttons; returns the column.
GameObject& AddSection(GameObject& rounds, const std::string& name, const std::string& heading) {
  GameObject& section = ui::AddColumn(rounds, name + "Section", kButtonSize.x, kHeadingSpacing);
  AddBandLabel(section, name, ui::TextStyles::Action, kHeadingSize, ui::Palette::Band).SetText(heading);
  return ui::AddColumn(section, name + "Buttons", kButtonSize.x, kButtonSpacing);
}

void BuildPicker(Engine& engine, Board board) {
  const Screen screen = BuildScreenRoot(engine, std::string(SceneNames::MainMenuScene));
  GameObject& page = ui::AddPage(*screen.root);
  Instantiate(InfoContainerTemplate(), page).Setup();
  GameObject& rounds = ui::AddColumn(page, "Rounds", kButtonSize.x, kSectionSpacing, ui::Pin::Centre({0, 121}));
  GameObject& dailies = AddSection(rounds, "Dailies", "TODAY'S WORDS");
  GameObject& challenges = AddSection(rounds, "Challenges", "CHALLENGE RUNS");

  auto& picker = screen.root->AddComponent<RoundPicker>();
  for (int i = 0; i < 3; ++i) {
    const std::string name = kNames[i];
    const RoundRequest daily{RoundType::Daily, kDifficulties[i], board};
    // A played daily's note takes its button's place.
    GameObject& slot = ui::AddBox(dailies, "DailySlot" + name, kButtonSize);
    Button& button = ui::AddButton(slot, "Daily" + name, "DAILY - " + name, ui::ButtonStyles::Primary, kButtonSize);
    // The request is captured by value because the local one ends with this pass of the loop.
    button.onClick.AddListener([daily] { StartRound(daily); });
    TextLabel& wait = AddBandLabel(slot, "Wait" + name, ui::TextStyles::Body, kButtonSize, kNoteBand);
    // Appended in loop order, which is how ShowDailies matches entry i to kDifficulties[i].
    picker.dailies.push_back({MakeHandle(button), MakeHandle(wait)});

    const RoundRequest challenge{RoundType::Challenge, kDifficulties[i], board};
    Button& run = ui::AddButton(challenges, "Challenge" + name, "CHALLENGE - " + name, ui::ButtonStyles::Primary,
                                kButtonSize);
    run.onClick.AddListener([challenge] { StartRound(challenge); });
  }
}

}  // namespace

// Shared by the buttons here and by QuickStart's Proceed. The click sound is skipped when there is
// no audio service, but the round and loading services must exist.
void StartRound(const RoundRequest& request) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (request.type == RoundType::Daily) {
    CurrentRoundUtility::Instance->StartDailyRound(request.difficulty);
  } else {
    CurrentRoundUtility::Instance->StartChallengeRound(request.difficulty);
  }
  // The round is started before the scene change is requested, so the play scene does not open
  // ahead of it.
  if (request.board == Board::Grid) {
    LoadingScreenController::Instance->MoveToGameScene();
  } else {
    LoadingScreenController::Instance->MoveToTestGameScene();
  }
}

// Running every frame keeps the countdown moving and brings a daily's button back once the records
// no longer count it as played today, without reloading the scene.
void RoundPicker::Update() { ShowDailies(); }

void RoundPicker::ShowDailies() {
  const auto* records = DailiesUtility::Instance;
  for (std::size_t i = 0; i < dailies.size(); ++i) {
    // Without a records service every daily counts as unplayed and its button stays. This also
    // guards the TimeUntilTomorrow call below, which is reached only when played is true.
    const bool played = records != nullptr && records->HasPlayerPlayedTodayByDifficulty(kDifficulties[i]);
    if (auto* button = dailies[i].button.Get()) button->gameObject().SetActive(!played);
    if (auto* label = dailies[i].label.Get()) {
      label->gameObject().SetActive(played);
      if (played) label->SetText(std::string(kNames[i]) + " DONE - NEXT IN " + Countdown(records->TimeUntilTomorrow()));
    }
  }
}

void RegisterRoundPickerScene(SceneManager& scenes, Board board) {
  // The board is copied into the builder, which runs after this function has returned.
  scenes.Register(std::string(SceneNames::MainMenuScene), [board](Engine& engine) { BuildPicker(engine, board); });
}

}  // namespace zr
