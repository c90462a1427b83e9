#include "menus/record_screens.h"

#include <string>
#include <vector>

#include "common/layout/layout.h"
#include "menus/challenge_leaderboard_controller.h"
#include "menus/challenge_screen_controller.h"
#include "menus/daily_leaderboard_controller.h"
#include "menus/daily_screen_controller.h"
#include "menus/menu_parts.h"
#include "platform/engine/engine.h"

namespace zr {

namespace {

using namespace ui;

constexpr float kWidth = 960;
constexpr float kTitleTop = 180;
constexpr float kTabsTop = 330;
constexpr float kCardTop = 480;
// The statistics, the caption and six bars of 90 with their gaps.
constexpr float kCardHeight = 30 + 144 + 20 + 44 + 20 + 6 * 90 + 5 * 8 + 30;
constexpr Vec2 kPlaySize{kWidth, 160};
constexpr Vec2 kLeaderboardSize{kWidth, 130};
// The statistics row, shared out evenly among its figures.
constexpr float kStatisticsWidth = 880;

// Beside the main menu's back button, which sits at the page's top left.
void AddTitle(GameObject& page, const std::string& text) {
  GameObject& band = AddImage(page, "Title", "panel", Palette::Band, {740, 120}, Pin::TopRight({60, kTitleTop}))
                         .gameObject();
  AddText(band, text, TextStyles::Heading.In(Palette::OnDark));
}

// On a band of their own, so the chosen tab stands out on any background.
template <class Screen>
void AddTabs(GameObject& page, Screen& screen) {
  GameObject& band = AddImage(page, "tabBand", "panel", Palette::Band, {kWidth, MenuParts::TabSize.y + 20},
                              Pin::Top(kTabsTop - 10))
                         .gameObject();
  GameObject& row = AddRow(band, "tabs", MenuParts::TabSize.y, 20);
  TabController& easy = MenuParts::AddTab(row, "easyTab", "EASY");
  TabController& medium = MenuParts::AddTab(row, "mediumTab", "MEDIUM");
  TabController& hard = MenuParts::AddTab(row, "hardTab", "HARD");
  screen.easyTab = MakeHandle(easy);
  screen.mediumTab = MakeHandle(medium);
  screen.hardTab = MakeHandle(hard);
  screen.easyTabButton = MakeHandle(MenuParts::ButtonOf(easy));
  screen.mediumTabButton = MakeHandle(MenuParts::ButtonOf(medium));
  screen.hardTabButton = MakeHandle(MenuParts::ButtonOf(hard));
}

// The card's column: the statistics row on top, then the distribution.
struct Card {
  GameObject* statistics = nullptr;
  std::vector<Handle<GuessDistribution>> bars;
};

Card AddCard(GameObject& page) {
  GameObject& sheet = AddImage(page, "container", "panel", Palette::Sheet, {kWidth, kCardHeight}, Pin::Top(kCardTop))
                          .gameObject();
  GameObject& column = AddColumn(sheet, "column", kWidth - 60, 20, Pin::Top(30));
  Card card{&AddRow(column, "statistics", 144, 0), {}};
  AddLabel(column, "distributionTitle", "GUESS DISTRIBUTION", TextStyles::Caption, {900, 44});
  GameObject& bars = AddColumn(column, "distribution", kWidth - 60, 8);
  for (int guesses = 1; guesses <= 6; ++guesses) {
    card.bars.push_back(MakeHandle(Instantiate(GuessDistributionTemplate(guesses), bars)));
  }
  return card;
}

// The play button and the leaderboard button at the bottom of the page, in
// `actions` (a column that may hold more above them).
template <class Container>
TextLabel& AddActions(GameObject& actions, Container& container, const std::string& playCaption) {
  Button& play = AddButton(actions, "playButton", playCaption, ButtonStyles::Primary, kPlaySize);
  Button& leaderboard = AddButton(actions, "leaderboardButton", "LEADERBOARD", ButtonStyles::Secondary, kLeaderboardSize);
  container.playButton = MakeHandle(play);
  container.leaderboardButton = MakeHandle(leaderboard);
  return *CaptionOf(play);
}

// "READY", or "NEXT WORD IN" and the countdown, on a band.
void AddStatusBand(GameObject& actions, DailyContainer& container) {
  GameObject& band = AddImage(actions, "status", "panel", Palette::Band, {kWidth, 100}).gameObject();
  GameObject& row = AddRow(band, "row", 90, 20);
  TextLabel& caption = AddLabel(row, "lockCaption", "NEXT WORD IN",
                                TextStyles::Body.In(Palette::OnDark).Aligned(TextAlignment::Right), {440, 90});
  TextLabel& time = AddLabel(row, "timer", "READY", TextStyles::Action, {300, 90});
  auto& timer = time.gameObject().AddComponent<GenericTimespanTimer>();
  timer.optionalLabel = MakeHandle(time);
  container.timer = MakeHandle(timer);
  container.lockCaption = MakeHandle(caption.gameObject());
  caption.gameObject().SetActive(false);
}

// One figure of the statistics row: its object's name, its caption, and
// where the container keeps its label.
template <class Container>
struct Statistic {
  const char* name;
  const char* caption;
  Handle<TextLabel> Container::*label;
};

// The page both screens share: title, tabs, the card with `statistics` in
// its top row (the row's width shared out), and the action column at the
// bottom, which `addActions` fills. Hidden until the main menu opens it.
template <class Screen, class Container, class Leaderboard, std::size_t Count, class AddActionsTo>
Screen& BuildRecordScreen(GameObject& root, const std::string& name, const std::string& title, Board board,
                          Leaderboard& leaderboard, const Statistic<Container> (&statistics)[Count],
                          AddActionsTo addActions) {
  GameObject& page = AddPage(root, name);
  AddTitle(page, title);
  auto& screen = page.AddComponent<Screen>();
  AddTabs(page, screen);
  auto& container = page.AddComponent<Container>(board);
  Card card = AddCard(page);
  const float width = kStatisticsWidth / static_cast<float>(Count);
  for (const Statistic<Container>& statistic : statistics) {
    container.*statistic.label =
        MakeHandle(MenuParts::AddStatistic(*card.statistics, statistic.name, statistic.caption, width));
  }
  container.guesses = std::move(card.bars);
  addActions(AddColumn(page, "actions", kWidth, 20, Pin::Bottom(60)), container);
  container.leaderboardController = MakeHandle(leaderboard);
  screen.mainContainer = MakeHandle(container);
  page.SetActive(false);
  return screen;
}

}  // namespace

DailyScreenController& BuildDailyScreen(GameObject& root, Board board, DailyLeaderboardController& leaderboard) {
  static constexpr Statistic<DailyContainer> statistics[] = {{"plays", "PLAYED", &DailyContainer::playsLabel},
                                                             {"winPerc", "WIN %", &DailyContainer::winPercLabel},
                                                             {"streak", "STREAK", &DailyContainer::streakLabel},
                                                             {"max", "MAX STREAK", &DailyContainer::maxLabel}};
  return BuildRecordScreen<DailyScreenController>(
      root, "DailyScreen", "DAILY WORDS", board, leaderboard, statistics,
      [](GameObject& actions, DailyContainer& container) {
        AddStatusBand(actions, container);
        container.playText = MakeHandle(AddActions(actions, container, DailyContainer::PlayText));
      });
}

ChallengeScreenController& BuildChallengeScreen(GameObject& root, Board board,
                                                ChallengeLeaderboardController& leaderboard) {
  static constexpr Statistic<ChallengeContainer> statistics[] = {
      {"runs", "RUNS", &ChallengeContainer::finishedRuns},
      {"current", "CURRENT", &ChallengeContainer::currentLabel},
      {"best", "BEST", &ChallengeContainer::bestLabel}};
  return BuildRecordScreen<ChallengeScreenController>(
      root, "ChallengeScreen", "CHALLENGE", board, leaderboard, statistics,
      [](GameObject& actions, ChallengeContainer& container) {
        container.newGameText = MakeHandle(AddActions(actions, container, "NEW GAME"));
      });
}

}  // namespace zr
