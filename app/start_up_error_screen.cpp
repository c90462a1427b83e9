/*
 * Builds the two pages that stand in for the game while it starts or when it cannot: a status
 * line, or a problem with its choices. Both begin with CreatePage, which lays the ground and the
 * name, and both hand back the page's parent. On the problem page a button click and the Enter key
 * end in the same place, Decide, which passes the first choice to the callback and drops later
 * ones. The listeners hold handles to the screen, so one that fires after the screen is gone does
 * nothing.
 */
#include "app/start_up_error_screen.h"

#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "shell/screen_root.h"

namespace zr {
namespace {

constexpr Color kDetailText{200, 206, 222, 255};
constexpr Vec2 kButtonSize{880, 150};
constexpr float kTextWidth = 960;

// Long paths have no spaces to wrap at: lines are broken before a '/' once
// they pass `width` characters.
std::string BreakLongPaths(const std::string& text, std::size_t width) {
  std::string broken;
  // Characters on the current output line. With a width of 4, "/abcd/ef" has counted 5 at its
  // second '/', so it becomes "/abcd" and "/ef" on two lines. A long part with no '/' in it is
  // left whole.
  std::size_t line = 0;
  for (char c : text) {
    if (c == '/' && line >= width) {
      broken += '\n';
      line = 0;
    }
    broken += c;
    // A line break already in the text restarts the count too.
    line = c == '\n' ? 0 : line + 1;
  }
  return broken;
}

// Nobody has signed in, so no theme: the plain ground of the start screen.
GameObject& CreatePage(Engine& engine) {
  GameObject& root = *BuildScreenRoot(engine, "StartUpError", ScreenOptions::Plain(ui::Palette::Cover)).root;
  GameObject& page = ui::AddPage(root);
  ui::AddLabel(page, "Name", "ZIRURIZE", ui::TextStyles::Title.In(ui::Palette::OnDark), {1000, 140}, ui::Pin::Top(80));
  return page;
}

void AddChoice(GameObject& page, StartUpErrorScreen& screen, const std::string& name, const std::string& caption,
               const ui::ButtonStyle& style, float bottom, StartUpChoice choice) {
  Button& button = ui::AddButton(page, name, caption, style, kButtonSize, ui::Pin::Bottom(bottom));
  // The choice is copied into the listener, as this function's arguments are gone by the time of a
  // click.
  button.onClick.AddListener([self = MakeHandle(screen), choice] {
    if (auto* live = self.Get()) live->Decide(choice);
  });
}

}  // namespace

void StartUpErrorScreen::Start() {
  // The subscription is kept in a member so that it belongs to the screen and not to this call.
  _enter = engine().Keys().Subscribe([self = MakeHandle(*this)](const KeyPress& press) {
    if (press.kind != KeyKind::Enter) return;
    if (auto* live = self.Get()) live->Decide(StartUpChoice::Quit);
  });
}

void StartUpErrorScreen::Decide(StartUpChoice choice) {
  if (_decided) return;
  // Set before the callback runs, so a second call made from inside it is ignored as well.
  _decided = true;
  // Calling an empty std::function would throw.
  if (_choose) _choose(choice);
}

GameObject& CreateStartUpErrorScreen(Engine& engine, const StartUpProblem& problem, StartUpErrorScreen::Choose choose) {
  GameObject& page = CreatePage(engine);
  const ui::TextStyle onDark = ui::TextStyles::Body.In(ui::Palette::OnDark);
  ui::AddLabel(page, "Title", problem.title, ui::TextStyles::Heading.In(ui::Palette::OnDark), {kTextWidth, 200},
               ui::Pin::Top(260));
  ui::AddLabel(page, "Explanation", problem.explanation, onDark, {kTextWidth, 520}, ui::Pin::Top(500));
  ui::AddLabel(page, "Detail", BreakLongPaths(problem.detail, 40), ui::TextStyles::Caption.In(kDetailText),
               {kTextWidth, 160}, ui::Pin::Top(1060));
  // Added before the buttons, since each of them takes a handle to this component.
  auto& screen = page.AddComponent<StartUpErrorScreen>(std::move(choose));
  // QUIT is the primary action: it changes nothing, and Enter presses it.
  AddChoice(page, screen, "Quit", "QUIT", ui::ButtonStyles::Primary, 120, StartUpChoice::Quit);
  if (problem.offersNewGame) {
    AddChoice(page, screen, "NewGame", "START A NEW GAME HERE", ui::ButtonStyles::Secondary, 300,
              StartUpChoice::NewGame);
  }
  return *page.Parent();
}

GameObject& CreateStartUpStatusScreen(Engine& engine, const std::string& status) {
  GameObject& page = CreatePage(engine);
  ui::AddLabel(page, "Status", status, ui::TextStyles::Body.In(ui::Palette::OnDark), {1000, 90}, ui::Pin::Centre());
  return *page.Parent();
}

}  // namespace zr
