#include "app/start_up_error_screen.h"

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "shell/shell_layout.h"

namespace zr {
namespace {

constexpr Color kBackground{24, 28, 40, 255};
constexpr Color kSecondaryButton{44, 70, 130, 255};
constexpr Color kCaption{200, 206, 222, 255};
constexpr Vec2 kButtonSize{880, 150};

// Long paths have no spaces to wrap at: lines are broken before a '/' once
// they pass `width` characters.
std::string BreakLongPaths(const std::string& text, std::size_t width) {
  std::string broken;
  std::size_t line = 0;
  for (char c : text) {
    if (c == '/' && line >= width) {
      broken += '\n';
      line = 0;
    }
    broken += c;
    line = c == '\n' ? 0 : line + 1;
  }
  return broken;
}

GameObject& CreateBase(Engine& engine) {
  GameObject& root = engine.CreateObject("StartUpError");
  root.AddComponent<Canvas>();
  ShellLayout::AddImage(root, "Background", "panel", kBackground, {0, 0}, Canvas::ReferenceSize);
  ShellLayout::AddLabel(root, "Name", "ZIRURIZE", 96, {0, -800}, {1000, 140});
  return root;
}

Button& AddChoice(GameObject& root, StartUpErrorScreen& screen, const std::string& name, const std::string& text,
                  float y, Color color, StartUpChoice choice) {
  Button& button = ShellLayout::AddButton(root, name, text, {0, y}, kButtonSize);
  if (auto* image = button.gameObject().GetComponent<Image>()) image->SetColor(color);
  button.onClick.AddListener([self = MakeHandle(screen), choice] {
    if (auto* live = self.Get()) live->Decide(choice);
  });
  return button;
}

}  // namespace

void StartUpErrorScreen::Start() {
  _enter = engine().Keys().Subscribe([self = MakeHandle(*this)](const KeyPress& press) {
    if (press.kind != KeyKind::Enter) return;
    if (auto* live = self.Get()) live->Decide(StartUpChoice::Quit);
  });
}

void StartUpErrorScreen::Decide(StartUpChoice choice) {
  if (_decided) return;
  _decided = true;
  if (_choose) _choose(choice);
}

GameObject& CreateStartUpErrorScreen(Engine& engine, const StartUpProblem& problem, StartUpErrorScreen::Choose choose) {
  GameObject& root = CreateBase(engine);
  ShellLayout::AddLabel(root, "Title", problem.title, 80, {0, -590}, {960, 220});
  ShellLayout::AddLabel(root, "Explanation", problem.explanation, 46, {0, -250}, {960, 460});
  TextLabel& detail = ShellLayout::AddLabel(root, "Detail", BreakLongPaths(problem.detail, 40), 36, {0, 110},
                                            {960, 180});
  detail.SetColor(kCaption);
  auto& screen = root.AddComponent<StartUpErrorScreen>(std::move(choose));
  if (problem.offersNewGame) {
    AddChoice(root, screen, "NewGame", "START A NEW GAME HERE", 520, kSecondaryButton, StartUpChoice::NewGame);
  }
  AddChoice(root, screen, "Quit", "QUIT", problem.offersNewGame ? 710 : 620, ShellLayout::ButtonColor,
            StartUpChoice::Quit);
  return root;
}

GameObject& CreateStartUpStatusScreen(Engine& engine, const std::string& status) {
  GameObject& root = CreateBase(engine);
  ShellLayout::AddLabel(root, "Status", status, 48, {0, 40}, {1000, 90});
  return root;
}

}  // namespace zr
