#include "round/board_sounds.h"

#include <string>

#include "shell/audio_utility.h"

namespace zr {

void PlayBoardSound(std::string_view key, float timedDelay) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX(std::string(key), timedDelay);
}

}  // namespace zr
