#pragma once

#include <functional>
#include <string>

#include "common/layout/layout.h"
#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_input.h"
#include "platform/engine/text_label.h"
#include "shell/tab_controller.h"

namespace zr::MenuParts {

// The pieces the daily, challenge, leaderboard and friends screens share,
// on the layout vocabulary (common/layout).

// How long a sliding menu takes to open or close, with an ease-out.
inline constexpr double SlideSeconds = 0.3;
inline constexpr Vec2 TabSize{300, 120};

// Removes the button's click handlers, then binds `action`; nothing for a
// missing button.
void ReplaceClick(const Handle<Button>& button, std::function<void()> action);


// A tab button: dark blue with white text when shown, dimmed when not.
TabController& AddTab(GameObject& parent, std::string name, std::string caption, Vec2 size = TabSize);
// The button a tab controller sits on.
Button& ButtonOf(TabController& tab);

// One statistic in a row: the number (set later) above its caption, in ink,
// `width` wide. Returns the number's label.
TextLabel& AddStatistic(GameObject& row, std::string name, std::string caption, float width);

// A menu that slides up over the whole screen: a backdrop that takes every
// pointer, and on it a sheet (`panel`) 1000 wide from below the header to
// the bottom, with "BACK" at its top left and the title beside it. Hidden until `openTrigger` slides the sheet
// in as the backdrop dims; `closeTrigger` slides it out and hides it all.
// Both take SlideSeconds.
struct SlidingPanel {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  Button* back = nullptr;
  TextLabel* title = nullptr;
  Animator* anim = nullptr;
};
SlidingPanel BuildSlidingPanel(GameObject& layer, std::string name, std::string title,
                               const std::string& openTrigger, const std::string& closeTrigger);
// Where a sliding panel's content starts, below its back button and title.
inline constexpr float PanelContentTop = 160;
// The width of what a sliding panel lists: rows, cards, tab rows.
inline constexpr float PanelContentWidth = 940;

}  // namespace zr::MenuParts
