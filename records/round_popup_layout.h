#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/color.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "platform/engine/vec2.h"
#include "records/guess_distribution.h"
#include "common/difficulty.h"

namespace zr {

class GameObject;

// The pieces both round-finished popups are built from, on the 1080 x 1920
// canvas. Sprite names ("panel", "button", "bar", "coin") are drawn by the
// renderer as rounded shapes.

inline constexpr Color PopupTextColor{34, 40, 49, 255};
inline constexpr Color PopupPanelColor{250, 250, 252, 255};
inline constexpr Color PrimaryButtonColor{36, 160, 90, 255};
inline constexpr Color SecondaryButtonColor{14, 102, 145, 255};
inline constexpr Color AdvertButtonColor{240, 150, 40, 255};

// Length of the "open" animation, in seconds of game time.
inline constexpr double PopupOpenSeconds = 0.3;

// The popup's root and the panel its contents go on.
struct RoundPopupFrame {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  Handle<Animator> anim;
};

// A full-screen root under `parent` holding a dimmed backdrop (which keeps
// taps off the board) and a centred panel. Everything below the root starts
// inactive and transparent; the animator trigger "open" shows it, fading in
// and growing the panel to full size.
RoundPopupFrame BuildRoundPopupFrame(GameObject& parent, const std::string& name);

Handle<TextLabel> AddPopupLabel(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                float fontSize, Color color = PopupTextColor);

// A coloured "button" sprite with a white caption.
Handle<Button> AddPopupButton(GameObject& parent, const std::string& name, const std::string& caption,
                              Vec2 position, Color color);

// The coin icon and the coins label beside it, centred at height `y`.
Handle<TextLabel> AddCoinsRow(GameObject& panel, float y);

// One statistic: the number above its caption, centred at (x, y).
struct PopupStatistic {
  Handle<TextLabel> value;
  Handle<TextLabel> caption;
};
PopupStatistic AddPopupStatistic(GameObject& panel, const std::string& name, const std::string& caption, float x,
                                 float y);

// The distribution title and six bars for 1 to 6 guesses, left to right,
// centred at height `y`.
std::vector<Handle<GuessDistribution>> AddGuessBars(GameObject& panel, float y);

// Show's small steps; each leaves an empty handle alone (a layout without
// that piece), which is a layout error and asserted in debug builds.
void SetLabelText(const Handle<TextLabel>& label, std::string text);
void SetButtonShown(const Handle<Button>& button, bool shown);
void AddClick(const Handle<Button>& button, std::function<void()> action);

// "<roundName> - " and the difficulty's name in capitals: "DAILY - MEDIUM".
std::string GameTypeText(const std::string& roundName, Difficulty difficulty);

}  // namespace zr
