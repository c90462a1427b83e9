/*
 * Lays out the statistics page and wires it to a StatsPage component, which does the work behind
 * the buttons. The component goes on the screen root first; the two builders then create the
 * labels and inputs and store handles to them in it. REFRESH leads to GetUpdatedInfo, while FIND
 * and a submit in either input lead to FindButton.
 */
#include "menus/statistics_scene.h"

#include "common/layout/layout.h"
#include "platform/engine/engine.h"
#include "shell/screen_root.h"

namespace zr {
namespace {

using namespace ui;

constexpr float kWidth = 920;
constexpr Vec2 kLine{kWidth, 90};
constexpr Vec2 kField{kWidth, 130};
constexpr std::size_t kFieldLimit = 32;

const TextStyle kFigure = TextStyles::Body.In(Palette::OnDark).Aligned(TextAlignment::Left);

Handle<TextLabel> AddCount(GameObject& column, const std::string& name, const std::string& text) {
  return MakeHandle(AddLabel(column, name, text, kFigure, kLine));
}

void BuildCounts(GameObject& page, StatsPage& stats) {
  // Four lines of 90, a button of 140 and four gaps of 10 make 540, so the column runs from 300 to
  // 840 and ends 60 above the look-up at 900. One more line with its gap would take 100 and
  // overlap it.
  GameObject& column = AddColumn(page, "Counts", kWidth, 10, Pin::Top(300));
  // The dashes stand in for figures until StatsPage writes to the label.
  stats.playerCount = AddCount(column, "playerCount", "TOTAL PLAYERS: -");
  stats.playersToday = AddCount(column, "playersToday", "PLAYED (1/24) HOURS: -/-");
  stats.playersHourly = AddCount(column, "playersHourly", "CREATED (1/24) HOURS: -/-");
  stats.themesLabel = AddCount(column, "themesLabel", "PLAYERS WHO BOUGHT THEMES: -");
  Button& refresh = AddButton(column, "refreshButton", "REFRESH", ButtonStyles::Primary, {kWidth, 140});
  refresh.onClick.AddListener([self = MakeHandle(stats)] {
    if (auto* page = self.Get()) page->GetUpdatedInfo();
  });
}

Handle<InputField> AddInput(GameObject& column, const std::string& name, const std::string& placeholder,
                            const Handle<StatsPage>& stats) {
  Image& face = AddImage(column, name, "field", Palette::Sheet, kField);
  auto& input = face.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(kFieldLimit);
  input.SetPlaceholder(placeholder);
  // Submitting either field does the same as FIND. The submitted text is ignored here, so
  // FindButton must take what it needs from the page's own inputs.
  input.onSubmit.AddListener([stats](const std::string&) {
    if (auto* page = stats.Get()) page->FindButton();
  });
  return MakeHandle(input);
}

// One line of the found account: its caption and the label that holds the value.
Handle<TextLabel> AddFound(GameObject& column, const std::string& name, const std::string& caption) {
  GameObject& row = AddRow(column, name + "Row", kLine.y, 20);
  AddLabel(row, name + "Caption", caption, TextStyles::Label.In(Palette::Muted).Aligned(TextAlignment::Left),
           {260, kLine.y});
  // The caption's 260 and the row's gap of 20 take 280, which leaves 920 - 280 = 640 for the
  // value. Changing either number means changing the 280 too.
  return MakeHandle(AddLabel(row, name, "", kFigure, {kWidth - 280, kLine.y}));
}

void BuildLookUp(GameObject& page, StatsPage& stats) {
  GameObject& column = AddColumn(page, "LookUp", kWidth, 16, Pin::Top(900));
  AddLabel(column, "lookUpCaption", "FIND AN ACCOUNT", TextStyles::Label.In(Palette::Muted), kLine);
  const Handle<StatsPage> self = MakeHandle(stats);
  stats.idInput = AddInput(column, "idInput", "Account ID", self);
  stats.nameInput = AddInput(column, "nameInput", "or part of a name", self);
  Button& find = AddButton(column, "findButton", "FIND", ButtonStyles::Secondary, {kWidth, 140});
  find.onClick.AddListener([self] {
    if (auto* page = self.Get()) page->FindButton();
  });
  stats.accountID = AddFound(column, "accountID", "ID");
  stats.accountName = AddFound(column, "accountName", "NAME");
  stats.accountThemes = AddFound(column, "accountThemes", "THEMES");
}

}  // namespace

StatsPage& BuildStatisticsScene(Engine& engine, const Clock& clock) {
  Screen screen = BuildScreenRoot(engine, "StatisticsPage", ScreenOptions::Plain(Palette::Cover));
  GameObject& page = AddPage(*screen.root);
  Image& title = AddImage(page, "Title", "panel", Palette::Band, {kWidth, 160}, Pin::Top(100));
  title.SetRaycastTarget(false);
  AddText(title.gameObject(), "STATISTICS", TextStyles::Title.In(Palette::OnDark));
  // The page's handles are still empty when the component is constructed, so its constructor
  // cannot use the labels or inputs.
  auto& stats = screen.root->AddComponent<StatsPage>(clock);
  BuildCounts(page, stats);
  BuildLookUp(page, stats);
  return stats;
}

}  // namespace zr
