/*
 * Assembles the daily and challenge leaderboard panels from shared parts. BuildPanel makes the
 * sliding frame, puts the controller on its root, and then lets the helpers add the tabs,
 * headings, list and foot, each storing handles in the controller where it needs them. No rows are
 * asked for while building; that starts when the controller is opened. The helpers are templates
 * because the two controllers are different types with the same field names.
 */
#include "menus/leaderboard_panel.h"

#include <string>
#include <utility>

#include "common/layout/layout.h"
#include "menus/challenge_leaderboard_controller.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/menu_parts.h"
#include "platform/engine/engine.h"

namespace zr {

namespace {

using namespace ui;

constexpr float kListWidth = MenuParts::PanelContentWidth;
constexpr float kHeadingsTop = MenuParts::PanelContentTop + 150;
// The headings are 44 high, so a step of 54 leaves a gap of 10 above the list.
constexpr float kListTop = kHeadingsTop + 54;
constexpr float kFootHeight = 150;
constexpr float kFootMargin = 40;

template <class Controller>
void AddTabs(GameObject& panel, Controller& controller) {
  // Two tabs of 460 and the spacing of 20 add up to 940, the width of a leaderboard row.
  GameObject& row = AddRow(panel, "tabs", MenuParts::TabSize.y, 20, Pin::Top(MenuParts::PanelContentTop));
  TabController& global = MenuParts::AddTab(row, "globalTab", "GLOBAL", {460, MenuParts::TabSize.y});
  TabController& friends = MenuParts::AddTab(row, "friendTab", "FRIENDS", {460, MenuParts::TabSize.y});
  // Both listeners keep a handle rather than a reference, so a press after the controller is gone
  // does nothing.
  auto self = MakeHandle(controller);
  MenuParts::ButtonOf(global).onClick.AddListener([self] {
    if (auto* shown = self.Get()) shown->GlobalTabTapped();
  });
  MenuParts::ButtonOf(friends).onClick.AddListener([self] {
    if (auto* shown = self.Get()) shown->FriendsTabTapped();
  });
  controller.globalTab = MakeHandle(global);
  controller.friendTab = MakeHandle(friends);
}

// The captions over the list's columns, lined up with a row's labels.
void AddHeadings(GameObject& panel) {
  const TextStyle caption = TextStyles::Caption.In(Palette::Muted);
  GameObject& headings = AddBox(panel, "headings", {kListWidth, 44}, Pin::Top(kHeadingsTop));
  // The offsets 20 and 270 from the left and 30 from the right repeat those in
  // LeaderboardEntryTemplate; change them together or the captions drift off their columns.
  AddLabel(headings, "rank", "RANK", caption, {120, 44}, Pin::Left(20));
  AddLabel(headings, "player", "PLAYER", caption.Aligned(TextAlignment::Left), {400, 44}, Pin::Left(270));
  AddLabel(headings, "best", "BEST", caption.Aligned(TextAlignment::Right), {160, 44}, Pin::Right(30));
}

template <class Controller>
void AddList(GameObject& panel, Controller& controller) {
  // The foot reaches 40 + 150 = 190 above the panel's lower edge and the list stops at 150 + 2 *
  // 40 - 20 = 210, which leaves 20 between them.
  ScrollList list = AddScrollList(panel, "list", {kListWidth, 0}, 12,
                                  Pin::Fill({kListTop, 30, kFootHeight + 2 * kFootMargin - 20, 30}));
  controller.parentTrans = MakeHandle(*list.content);
  controller.containerScrollRect = MakeHandle(*list.view);
  controller.entry = LeaderboardEntryTemplate();
  GameObject& view = list.view->gameObject();
  // The status and the retry button belong to the view and not to its content. ClearLeaderboard
  // destroys the content's children and LoadLeaderboard counts them, so in there they would be
  // deleted with the rows or make an empty board look filled.
  TextLabel& status = AddLabel(view, "status", "", TextStyles::Body.In(Palette::OnDark), {900, 100}, Pin::Top(60));
  Button& retry = AddButton(view, "retryButton", "TRY AGAIN", ButtonStyles::Primary.Small(), {420, 130},
                            Pin::Top(190));
  retry.onClick.AddListener([self = MakeHandle(controller)] {
    if (auto* shown = self.Get()) shown->Retry();
  });
  // Over the list's foot: rows the store gave from its offline copy.
  GameObject& note = AddImage(panel, "cachedNote", "panel", Palette::Band, {kListWidth, 50},
                              Pin::Bottom(kFootHeight + 2 * kFootMargin - 20))
                         .gameObject();
  AddLabel(note, "label", Controller::kCachedRows, TextStyles::Caption.In(Palette::Highlight), {kListWidth - 40, 44});
  // Starts hidden; LoadLeaderboard decides after each answer whether it shows.
  note.SetActive(false);
  controller.cachedNote = note.handle();
  controller.statusText = MakeHandle(status);
  controller.retryButton = MakeHandle(retry);
  status.gameObject().SetActive(false);
  retry.gameObject().SetActive(false);
}

template <class Controller>
void AddFoot(GameObject& panel, Controller& controller, std::function<void()> findFriends) {
  GameObject& player = AddBox(panel, "playerSection", {kListWidth, kFootHeight}, Pin::Bottom(kFootMargin));
  // Made once from the same template as the list's rows and refilled by UpdatePlayerEntry, so a
  // change to the row's layout reaches both.
  controller.yourEntry = MakeHandle(Instantiate(LeaderboardEntryTemplate(), player));
  controller.playerSection = MakeHandle(player);

  // Takes the same place and size as the player section, so the two must not be visible together;
  // ShowSyncSection switches them as a pair.
  GameObject& sync =
      AddImage(panel, "syncSection", "panel", Palette::Row, {kListWidth, kFootHeight}, Pin::Bottom(kFootMargin))
          .gameObject();
  TextLabel& text = AddLabel(sync, "text", "ADD FRIENDS TO SEE\nHOW YOU COMPARE", TextStyles::Label.In(Palette::OnDark),
                             {520, 130}, Pin::Left(30));
  text.SetAlignment(TextAlignment::Left);
  Button& add = AddButton(sync, "findFriendsButton", "ADD FRIENDS", ButtonStyles::Secondary.Small(), {340, 120},
                          Pin::Right(20));
  add.onClick.AddListener([self = MakeHandle(controller), findFriends = std::move(findFriends)] {
    auto* shown = self.Get();
    if (shown == nullptr) return;
    // Closing comes first, so the panel's request is retired and its exit has begun before the
    // callback opens something else. With an empty callback the button just closes the panel.
    shown->HideMenu();
    if (findFriends) findFriends();
  });
  controller.syncSection = MakeHandle(sync);
  // Matches ShowSyncSection(false), the state in which the player section is visible.
  sync.SetActive(false);
}

template <class Controller>
Controller& BuildPanel(GameObject& layer, const std::string& name, const std::string& stem,
                       std::function<void()> findFriends) {
  // The last two names have to equal the triggers that OpenLeaderboard and HideMenu set on the
  // animator.
  MenuParts::SlidingPanel frame = MenuParts::BuildSlidingPanel(layer, name, stem, "open", "exit");
  auto& controller = frame.root->AddComponent<Controller>();
  controller.exitButton = MakeHandle(*frame.back);
  controller.anim = MakeHandle(*frame.anim);
  controller.titleText = MakeHandle(*frame.title);
  // Kept apart from the title label, because each opening builds the label's text anew from this
  // stem and the difficulty.
  controller.titleStem = stem;
  AddTabs(*frame.panel, controller);
  AddHeadings(*frame.panel);
  AddList(*frame.panel, controller);
  AddFoot(*frame.panel, controller, std::move(findFriends));
  return controller;
}

}  // namespace

DailyLeaderboardController& BuildDailyLeaderboardPanel(GameObject& layer, std::function<void()> findFriends) {
  return BuildPanel<DailyLeaderboardController>(layer, "DailyLeaderboard", "DAILY", std::move(findFriends));
}

ChallengeLeaderboardController& BuildChallengeLeaderboardPanel(GameObject& layer, std::function<void()> findFriends) {
  return BuildPanel<ChallengeLeaderboardController>(layer, "ChallengeLeaderboard", "CHALLENGE",
                                                    std::move(findFriends));
}

}  // namespace zr
