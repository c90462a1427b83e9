#pragma once

#include <vector>

#include "app/quick_start.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

class Engine;
class SceneManager;

// Prepares the round and opens its board behind the loading cover.
void StartRound(const RoundRequest& request);

// The screen the game returns to after a round, until the main menu exists:
// the player's name and coins, today's three dailies (a played one shows the
// time until the next instead of a button) and a challenge run of each
// difficulty. Registered under the main menu's scene name.
class RoundPicker : public Component {
 public:
  struct DailyRow {
    Handle<Button> button;
    Handle<TextLabel> label;
  };
  std::vector<DailyRow> dailies;  // Easy, Medium, Hard

  void Update() override;

 private:
  void ShowDailies();
};

// Its buttons start rounds on `board`.
void RegisterRoundPickerScene(SceneManager& scenes, Board board);

}  // namespace zr
