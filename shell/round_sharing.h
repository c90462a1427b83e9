#pragma once

#include <string>

#include "platform/engine/task.h"

namespace zr {

// The two share sequences a board starts with StartSequence when the player
// shares a finished round. Both wait for the end of the current frame (so a
// screenshot sees the frame completely drawn), then share through
// GenericUtility::Instance; nothing happens when it is not registered.
// Sharing reports nothing back.

// Shares `resultText` as text.
Task ShareTextSequence(std::string resultText);
// Shares a screenshot of the centre of the screen with `resultText`.
Task TakeSSAndShare(std::string resultText);

}  // namespace zr
