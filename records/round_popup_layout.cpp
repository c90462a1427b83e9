#include "records/round_popup_layout.h"

#include <cassert>
#include <cctype>
#include <utility>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/tweens.h"
#include "words/round_results.h"

namespace zr {

namespace {

constexpr Vec2 PanelSize{960, 1640};
// Below the centre: the error banner that names a lost round's word stays
// clear of the popup's title.
constexpr Vec2 PanelPosition{0, 100};
constexpr Vec2 ButtonSize{420, 110};
constexpr Color BackdropColor{0, 0, 0, 170};
constexpr float ClosedPanelScale = 0.85f;
constexpr float BarSpacing = 140;

GameObject& AddObject(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.rectTransform().SetPosition(position);
  object.rectTransform().SetSize(size);
  return object;
}

// Poses the popup for progress t of the "open" clip.
void PoseOpening(GameObject& content, HitGroup& group, GameObject& panel, float t) {
  content.SetActive(true);
  group.SetAlpha(t);
  panel.rectTransform().SetScale(ClosedPanelScale + (1 - ClosedPanelScale) * ApplyEase(Ease::OutBack, t));
}

}  // namespace

RoundPopupFrame BuildRoundPopupFrame(GameObject& parent, const std::string& name) {
  GameObject& root = AddObject(parent, name, {0, 0}, Canvas::ReferenceSize);
  auto& group = root.AddComponent<HitGroup>();
  group.SetAlpha(0);

  // The animator stays on the active root so it can play while the rest is hidden.
  GameObject& content = AddObject(root, "content", {0, 0}, Canvas::ReferenceSize);
  content.SetActive(false);
  AddObject(content, "backdrop", {0, 0}, Canvas::ReferenceSize).AddComponent<Image>("", BackdropColor);
  GameObject& panel = AddObject(content, "panel", PanelPosition, PanelSize);
  panel.AddComponent<Image>("panel", PopupPanelColor);
  panel.rectTransform().SetScale(ClosedPanelScale);

  auto& anim = root.AddComponent<Animator>();
  anim.AddTrigger("open", AnimationClip{
                              .seconds = PopupOpenSeconds,
                              .apply = [&content, &group, &panel](float t) { PoseOpening(content, group, panel, t); },
                              .onEnd = {},
                          });
  return {.root = &root, .panel = &panel, .anim = MakeHandle(anim)};
}

Handle<TextLabel> AddPopupLabel(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                float fontSize, Color color) {
  return MakeHandle(AddObject(parent, name, position, size).AddComponent<TextLabel>("", fontSize, color));
}

Handle<Button> AddPopupButton(GameObject& parent, const std::string& name, const std::string& caption,
                              Vec2 position, Color color) {
  GameObject& object = AddObject(parent, name, position, ButtonSize);
  object.AddComponent<Image>("button", color);
  auto& button = object.AddComponent<Button>();
  AddPopupLabel(object, "caption", {0, 0}, ButtonSize, 40, {255, 255, 255, 255})->SetText(caption);
  return MakeHandle(button);
}

Handle<TextLabel> AddCoinsRow(GameObject& panel, float y) {
  AddObject(panel, "coinIcon", {-135, y}, {72, 72}).AddComponent<Image>("coin", Color{255, 196, 40, 255});
  Handle<TextLabel> coins = AddPopupLabel(panel, "coins", {40, y}, {220, 80}, 64);
  coins->SetAlignment(TextAlignment::Left);
  return coins;
}

PopupStatistic AddPopupStatistic(GameObject& panel, const std::string& name, const std::string& caption, float x,
                                 float y) {
  GameObject& column = AddObject(panel, name, {x, y}, {210, 150});
  PopupStatistic statistic{
      .value = AddPopupLabel(column, "value", {0, -25}, {210, 90}, 80),
      .caption = AddPopupLabel(column, "caption", {0, 45}, {210, 40}, 30),
  };
  statistic.caption->SetText(caption);
  return statistic;
}

std::vector<Handle<GuessDistribution>> AddGuessBars(GameObject& panel, float y) {
  AddPopupLabel(panel, "distributionTitle", {0, y - 380}, {800, 50}, 34)->SetText("GUESS DISTRIBUTION");
  GameObject& row = AddObject(panel, "distribution", {0, y}, {6 * BarSpacing, 700});
  std::vector<Handle<GuessDistribution>> bars;
  for (int guessCount = 1; guessCount <= 6; ++guessCount) {
    GuessDistribution& bar = Instantiate(GuessDistributionTemplate(guessCount), row);
    bar.rectTransform().SetPosition({(static_cast<float>(guessCount) - 3.5f) * BarSpacing, 0});
    bars.push_back(MakeHandle(bar));
  }
  return bars;
}

void SetLabelText(const Handle<TextLabel>& label, std::string text) {
  assert(label && "A round popup label is missing from the layout.");
  if (TextLabel* target = label.Get()) target->SetText(std::move(text));
}

void SetButtonShown(const Handle<Button>& button, bool shown) {
  assert(button && "A round popup button is missing from the layout.");
  if (Button* target = button.Get()) target->gameObject().SetActive(shown);
}

void AddClick(const Handle<Button>& button, std::function<void()> action) {
  assert(button && "A round popup button is missing from the layout.");
  if (Button* target = button.Get()) target->onClick.AddListener(std::move(action));
}

std::string GameTypeText(const std::string& roundName, Difficulty difficulty) {
  std::string name = DifficultyName(difficulty);
  for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return roundName + " - " + name;
}

}  // namespace zr
