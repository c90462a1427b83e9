/*
 * Turns a round request into two ordered steps: the round is prepared first, then the loading
 * screen moves to its board.
 */
#include "menus/round_start.h"

#include <cassert>

#include "shell/loading_screen_controller.h"
#include "words/current_round_utility.h"

namespace zr {

void StartRound(const RoundRequest& request) {
  assert(CurrentRoundUtility::Instance && LoadingScreenController::Instance && "Starting a round needs the services.");
  // Where asserts are compiled out, a missing service ends the call here, before any round is
  // prepared.
  if (!CurrentRoundUtility::Instance || !LoadingScreenController::Instance) return;
  if (request.type == RoundType::Daily) {
    CurrentRoundUtility::Instance->StartDailyRound(request.difficulty);
  } else {
    CurrentRoundUtility::Instance->StartChallengeRound(request.difficulty);
  }
  if (request.board == Board::Grid) {
    LoadingScreenController::Instance->MoveToGameScene();
  } else {
    LoadingScreenController::Instance->MoveToTestGameScene();
  }
}

}  // namespace zr
