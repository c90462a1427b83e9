#pragma once

#include <string>

#include "platform/engine/handle.h"
#include "platform/engine/vec2.h"
#include "words/current_round_info.h"

namespace zr {

class ChallengeFinishedPopup;
class DailyFinishedPopup;
class InfoContainer;

// The objects of a play screen that the end of its round shows.
struct RoundEndScreen {
  Handle<InfoContainer> infoContainer;
  Handle<DailyFinishedPopup> dailyPopup;
  Handle<ChallengeFinishedPopup> challengePopup;
  Vec2 explosionPosition;  // where the bonus coins burst
};

// What the end of a round asks of the board it ends (see RoundEnd). Both play
// controllers are one; everything else about a board stays its own.
class RoundBoard {
 public:
  virtual ~RoundBoard() = default;

  // The round being played; valid once the board has taken it.
  virtual const CurrentRoundInfo& RoundInfo() const = 0;
  // Guesses used so far, and whether the word was found.
  virtual int CurrentGuess() const = 0;
  virtual bool IsCorrect() const = 0;
  // The shared result text, in this board's form.
  virtual std::string GetResultsString() const = 0;
  virtual RoundEndScreen EndScreen() const = 0;
  // Loads a fresh scene of this board, for the next challenge word.
  virtual void MoveToPlayScene() = 0;
};

}  // namespace zr
