#pragma once

#include "common/difficulty.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "shell/tab_controller.h"

namespace zr {

// What the daily and the challenge screen share: three difficulty tabs over
// one container (DailyContainer or ChallengeContainer) that shows the chosen
// difficulty. The layout sets the references.
template <class Container>
class DifficultyScreen : public Component {
 public:
  Handle<Container> mainContainer;
  Handle<Button> easyTabButton;
  Handle<Button> mediumTabButton;
  Handle<Button> hardTabButton;
  Handle<TabController> easyTab;
  Handle<TabController> mediumTab;
  Handle<TabController> hardTab;

  // The main menu calls this each time it opens the screen: Medium, then the
  // tab buttons' handlers, added again on every call (a switch to the tab
  // already shown does nothing, so the extra ones change nothing).
  void Init() {
    SwitchTabByDifficulty(Difficulty::Medium);
    _currentDifficulty = Difficulty::Medium;
    Bind(easyTabButton, Difficulty::Easy);
    Bind(mediumTabButton, Difficulty::Medium);
    Bind(hardTabButton, Difficulty::Hard);
  }

  // Nothing for the difficulty shown; otherwise the container is set up for
  // `diff` and the tabs show it.
  void SwitchTabByDifficulty(Difficulty diff) {
    if (diff == _currentDifficulty) return;
    if (Container* container = mainContainer.Get()) container->Setup(diff);
    _currentDifficulty = diff;
    AdjustTabs();
  }

  void AdjustTabs() {
    Show(easyTab, Difficulty::Easy);
    Show(mediumTab, Difficulty::Medium);
    Show(hardTab, Difficulty::Hard);
  }

  Difficulty CurrentDifficulty() const { return _currentDifficulty; }

 private:
  void Bind(const Handle<Button>& button, Difficulty diff) {
    Button* target = button.Get();
    if (target == nullptr) return;
    target->onClick.AddListener([self = MakeHandle(*this), diff] {
      if (auto* screen = self.Get()) screen->SwitchTabByDifficulty(diff);
    });
  }

  void Show(const Handle<TabController>& tab, Difficulty diff) {
    if (TabController* shown = tab.Get()) shown->UpdateTab(diff == _currentDifficulty);
  }

  Difficulty _currentDifficulty = Difficulty::Easy;
};

}  // namespace zr
