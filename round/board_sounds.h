#pragma once

#include <string_view>

namespace zr {

// The sounds of the play boards, by the names the audio service knows.
namespace BoardSounds {
inline constexpr std::string_view UiClick = "ui_click";
inline constexpr std::string_view WinRound = "win_round";
inline constexpr std::string_view LoseRound = "lose_round";
inline constexpr std::string_view CoinExplosion = "coin_explosion";
}  // namespace BoardSounds

// Plays a sound through AudioUtility::Instance; silent when there is none.
void PlayBoardSound(std::string_view key, float timedDelay = 0);

}  // namespace zr
