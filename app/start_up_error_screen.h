#pragma once

#include <functional>
#include <string>

#include "app/start_up_problem.h"
#include "platform/engine/component.h"
#include "platform/engine/key_input.h"

namespace zr {

class Engine;
class GameObject;

enum class StartUpChoice { Quit, NewGame };

// The screen shown instead of the game when it cannot start: the game's
// name, what went wrong and what to do, the file concerned, and the buttons
// "QUIT" (also Enter) and, where it applies, "START A NEW GAME HERE". The
// player's choice is passed on once.
class StartUpErrorScreen : public Component {
 public:
  using Choose = std::function<void(StartUpChoice)>;

  explicit StartUpErrorScreen(Choose choose) : _choose(std::move(choose)) {}

  void Start() override;
  void Decide(StartUpChoice choice);

 private:
  Choose _choose;
  bool _decided = false;
  KeySubscription _enter;
};

GameObject& CreateStartUpErrorScreen(Engine& engine, const StartUpProblem& problem, StartUpErrorScreen::Choose choose);

// The same look with one line of progress and no buttons ("Opening your game
// file..."), for the moment before a check that may take a while.
GameObject& CreateStartUpStatusScreen(Engine& engine, const std::string& status);

}  // namespace zr
