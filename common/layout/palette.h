#pragma once

#include "platform/engine/color.h"

namespace zr::ui::Palette {

// The game's named colours for every screen's chrome. The equipped theme
// paints the boards' tiles and the background; these stay the same on every
// theme, so their texts keep their contrast wherever they stand.

// Actions: one primary action per screen, secondary ones beside it.
inline constexpr Color Primary{28, 128, 68, 255};
inline constexpr Color Secondary{14, 102, 145, 255};
// Paid for by watching an advert.
inline constexpr Color Advert{240, 150, 40, 255};
// The player's own result among others (a guess distribution's bar).
inline constexpr Color Highlight{243, 211, 77, 255};

// Surfaces: the dark bar of headers and bands, the light sheet of popups,
// the loading cover, and the dimming behind a popup.
inline constexpr Color Band{40, 44, 60, 240};
inline constexpr Color Sheet{250, 250, 252, 255};
inline constexpr Color Cover{24, 26, 38, 255};
inline constexpr Color Backdrop{0, 0, 0, 170};
// A message banner: something went wrong, or the word of a lost round.
inline constexpr Color Message{190, 50, 60, 245};
// Takes pointer hits without being seen.
inline constexpr Color Clear{255, 255, 255, 0};

// Text: dark ink on light surfaces, white on dark ones and on actions.
inline constexpr Color Ink{34, 40, 49, 255};
inline constexpr Color OnDark{255, 255, 255, 255};

inline constexpr Color Coin{255, 196, 40, 255};

}  // namespace zr::ui::Palette
