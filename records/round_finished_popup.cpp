/*
 * Builds the layout that round-finished popups share and runs their advert reward.
 * BuildRoundPopupFrame makes a hidden root with a panel and the "open" clip; AddRoundPopupParts
 * then fills that panel and stores handles to the parts in the popup, so the frame has to come
 * first. The label and button setters work through such handles, asserting on a missing part in
 * debug builds and skipping it in release. A click on the advert button leads through
 * OnAdWatchButton to the advert service, whose callback ends in GrantReward.
 */
#include "records/round_finished_popup.h"

#include <cassert>
#include <cctype>
#include <utility>

#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/tweens.h"
#include "shop/multiplier_ad_utility.h"
#include "words/round_results.h"

namespace zr {

namespace {

constexpr Vec2 PanelSize{960, 1640};
// Below the centre: the error banner that names a lost round's word stays
// clear of the popup's title.
constexpr Vec2 PanelOffset{0, 100};
constexpr Vec2 ButtonSize{420, 110};
constexpr float ClosedPanelScale = 0.85f;
constexpr Vec2 StatisticSize{220, 150};
// Bottom margins of the two button rows, and how far off the centre line a
// button sits.
constexpr float ButtonRowMargins[] = {175, 35};
constexpr float ButtonOffset = 230;

// Poses the popup for progress t of the "open" clip.
void PoseOpening(GameObject& content, HitGroup& group, GameObject& panel, float t) {
  // The content starts inactive, so the clip itself has to switch it on; repeating this on later
  // steps changes nothing.
  content.SetActive(true);
  group.SetAlpha(t);
  // The scale runs from 0.85 at t = 0 to 1 at t = 1. OutBack overshoots its end, so the panel is
  // briefly larger than full size before it settles.
  panel.rectTransform().SetScale(ClosedPanelScale + (1 - ClosedPanelScale) * ApplyEase(Ease::OutBack, t));
}

Handle<TextLabel> AddCoinsRow(GameObject& panel, float y) {
  ui::AddImage(panel, "coinIcon", "coin", ui::Palette::Coin, {72, 72}, ui::Pin::Centre({-135, y}));
  return MakeHandle(ui::AddLabel(panel, "coins", "", ui::TextStyles::Emphasis.Aligned(TextAlignment::Left),
                                 {220, 80}, ui::Pin::Centre({40, y})));
}

// The distribution title over a column of six bars, 1 guess at the top to 6
// at the bottom.
std::vector<Handle<GuessDistribution>> AddGuessBars(GameObject& panel) {
  ui::AddLabel(panel, "distributionTitle", "GUESS DISTRIBUTION", ui::TextStyles::Caption, {800, 50},
               ui::Pin::Centre({0, -250}));
  // Six rows of 90 with gaps of 20 make 640, so around y = 130 the column spans -190 to 450, clear
  // of the title above and the buttons below.
  GameObject& column = ui::AddColumn(panel, "distribution", 840, 20, ui::Pin::Centre({0, 130}));
  std::vector<Handle<GuessDistribution>> bars;
  for (int guessCount = 1; guessCount <= 6; ++guessCount) {
    bars.push_back(MakeHandle(Instantiate(GuessDistributionTemplate(guessCount), column)));
  }
  return bars;
}

}  // namespace

void RoundFinishedPopup::OnAdWatchButton() {
  assert(MultiplierAdUtility::Instance != nullptr && "The advert button needs a MultiplierAdUtility.");
  if (MultiplierAdUtility::Instance == nullptr) return;
  // The popup may be destroyed while the advert plays, so the callback holds a handle, not this,
  // and a late reward then does nothing.
  MultiplierAdUtility::Instance->SetupAdAndPlay([popup = MakeHandle(*this)] {
    if (RoundFinishedPopup* live = popup.Get()) live->GrantReward();
  });
}

void RoundFinishedPopup::GrantReward() {
  // One bonus per round, even if the advert service reports a reward twice.
  if (_rewardGranted) return;
  // Set before the action runs, so a second report arriving from inside the action is already
  // turned away.
  _rewardGranted = true;
  if (_onAdWatchedAction) _onAdWatchedAction();
  if (Button* button = onAdWatchButton.Get()) button->SetInteractable(false);
}

RoundPopupFrame BuildRoundPopupFrame(GameObject& parent, const std::string& name) {
  GameObject& root = ui::AddLayer(parent, name);
  auto& group = root.AddComponent<HitGroup>();
  group.SetAlpha(0);

  // The animator stays on the active root so it can play while the rest is hidden.
  GameObject& content = ui::AddLayer(root, "content");
  content.SetActive(false);
  ui::AddImage(content, "backdrop", "", ui::Palette::Backdrop, {}, ui::Pin::Fill());
  GameObject& panel =
      ui::AddImage(content, "panel", "panel", ui::Palette::Sheet, PanelSize, ui::Pin::Centre(PanelOffset)).gameObject();
  // Matches the clip's pose at t = 0, so the panel does not jump when the opening starts.
  panel.rectTransform().SetScale(ClosedPanelScale);

  auto& anim = root.AddComponent<Animator>();
  anim.AddTrigger("open", AnimationClip{
                              .seconds = PopupOpenSeconds,
                              .apply = [&content, &group, &panel](float t) { PoseOpening(content, group, panel, t); },
                              .onEnd = {},
                          });
  return {.root = &root, .panel = &panel, .anim = MakeHandle(anim)};
}

void AddRoundPopupParts(RoundFinishedPopup& popup, const RoundPopupFrame& frame) {
  GameObject& panel = *frame.panel;
  popup.anim = frame.anim;
  popup.statusLabel = MakeHandle(ui::AddLabel(panel, "status", "", ui::TextStyles::Title, {900, 120}, ui::Pin::Top(60)));
  popup.gameTypeLabel =
      MakeHandle(ui::AddLabel(panel, "gameType", "", ui::TextStyles::Label, {900, 60}, ui::Pin::Top(180)));
  popup.coinsLabel = AddCoinsRow(panel, -520);
  popup.guesses = AddGuessBars(panel);
  popup.screenshotButton =
      AddPopupButton(panel, "screenshot", "SCREENSHOT", 0, PopupSide::Right, ui::Palette::Secondary);
  popup.backButton = AddPopupButton(panel, "back", "BACK", 1, PopupSide::Left, ui::Palette::Secondary);
  popup.onAdWatchButton =
      AddPopupButton(panel, "watchAdvert", "+50% COINS (AD)", 1, PopupSide::Right, ui::Palette::Advert);
  // Only the advert button gets its listener here, because its action is the popup's own. The
  // other buttons do nothing until a listener is added, for instance with AddClick.
  popup.onAdWatchButton->onClick.AddListener([handle = MakeHandle(popup)] {
    if (RoundFinishedPopup* live = handle.Get()) live->OnAdWatchButton();
  });
}

// The caller picks the spacing to suit its number of statistics: four of them, each 220 wide, take
// 880 of the panel's 960 and leave 80 for gaps and edges.
GameObject& AddStatisticsRow(GameObject& panel, float spacing) {
  return ui::AddRow(panel, "statistics", StatisticSize.y, spacing, ui::Pin::Centre({0, -380}));
}

PopupStatistic AddPopupStatistic(GameObject& row, const std::string& name, const std::string& caption) {
  GameObject& column = ui::AddBox(row, name, StatisticSize);
  return {
      .value = MakeHandle(ui::AddLabel(column, "value", "", ui::TextStyles::Figure, {StatisticSize.x, 100},
                                       ui::Pin::Top(0))),
      .caption = MakeHandle(ui::AddLabel(column, "caption", caption, ui::TextStyles::Caption, {StatisticSize.x, 40},
                                         ui::Pin::Top(100))),
  };
}

Handle<Button> AddPopupButton(GameObject& panel, const std::string& name, const std::string& caption, int row,
                              PopupSide side, Color color) {
  const ui::ButtonStyle style{color, ui::TextStyles::Label.In(ui::Palette::OnDark)};
  // Buttons 420 wide centred 230 off the middle span 20 to 440 on their side, which leaves 40
  // between the pair and 40 to the panel's edge.
  const float x = side == PopupSide::Left ? -ButtonOffset : ButtonOffset;
  // The row is used as an unchecked index: 0 is the upper row, 1 the lower, and no other value is
  // valid.
  return MakeHandle(ui::AddButton(panel, name, caption, style, ButtonSize, ui::Pin::Bottom(ButtonRowMargins[row], x)));
}

void SetLabelText(const Handle<TextLabel>& label, std::string text) {
  assert(label && "A round popup label is missing from the layout.");
  if (TextLabel* target = label.Get()) target->SetText(std::move(text));
}

// Switches the button's whole game object, so its caption appears and disappears with it.
void SetButtonShown(const Handle<Button>& button, bool shown) {
  assert(button && "A round popup button is missing from the layout.");
  if (Button* target = button.Get()) target->gameObject().SetActive(shown);
}

// Adds to the listeners already there, so calling this twice for one button makes a single click
// run both actions.
void AddClick(const Handle<Button>& button, std::function<void()> action) {
  assert(button && "A round popup button is missing from the layout.");
  if (Button* target = button.Get()) target->onClick.AddListener(std::move(action));
}

std::string GameTypeText(const std::string& roundName, Difficulty difficulty) {
  std::string name = DifficultyName(difficulty);
  // Passing toupper a negative char is undefined, hence the cast to unsigned char. A round name
  // "DAILY" and a difficulty name "Easy" give "DAILY - EASY"; the round name itself keeps its
  // case.
  for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return roundName + " - " + name;
}

}  // namespace zr
