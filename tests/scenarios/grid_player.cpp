/*
 * Drives the grid board for the tests by tapping on-screen keys and running the engine until the
 * board reacts. Opening a round starts it in the rounds service, moves to the game scene and then
 * waits for the new board to be built and started. After that the methods look the live board up
 * through GameplayController::Instance on each call, so they follow a board that replaces another.
 * Presses go through one tap helper, which fails the test when a tap misses its key.
 */
#include "tests/scenarios/grid_player.h"

#include "platform/engine/game_object.h"
#include "shell/error_popup_controller.h"
#include "shell/loading_screen_controller.h"
#include "words/current_round_utility.h"

namespace zr::testing {

GameplayController& GridPlayer::OpenDaily(Difficulty difficulty, int freeLetterDraw) {
  _world.services.rounds->StartDailyRound(difficulty);
  _world.services.loading->MoveToGameScene();
  return WaitForBoard(freeLetterDraw);
}

GameplayController& GridPlayer::OpenChallenge(Difficulty difficulty, int freeLetterDraw) {
  _world.random.Queue(0);  // the one answer of the difficulty's length
  _world.services.rounds->StartChallengeRound(difficulty);
  _world.services.loading->MoveToGameScene();
  return WaitForBoard(freeLetterDraw);
}

GameplayController& GridPlayer::WaitForBoard(int freeLetterDraw) {
  // Built at the end of one frame, started at the next; the free-letter draw
  // is the first one its Start makes.
  // Compared by handle: a new board may be built where the old one stood.
  Handle<GameplayController> previous;
  // The old board may still be live here, since the move to the scene takes effect in later
  // frames. With no live board the handle stays empty, and the first board to appear counts as
  // new.
  if (GameplayController::Instance != nullptr) previous = MakeHandle(*GameplayController::Instance);
  EXPECT_TRUE(_world.RunUntil([&] {
    auto* board = GameplayController::Instance;
    return board != nullptr && !(MakeHandle(*board) == previous);
  })) << "no new grid board was built";
  const auto round = _world.services.rounds->GetCurrentRoundInfo();
  // Must be queued after the board exists and before the frame that runs its Start. Rounds that
  // draw no free letter get nothing queued, so no stray answer is left for a later draw.
  if (round != nullptr && round->Difficulty == Difficulty::Easy) _world.random.Queue(freeLetterDraw);
  _world.engine.RunFrames(1);
  return Board();
}

GameplayController& GridPlayer::Board() const {
  EXPECT_NE(GameplayController::Instance, nullptr) << "no grid board is live";
  return *GameplayController::Instance;
}

void GridPlayer::WaitUntilTyping() {
  EXPECT_TRUE(_world.RunUntil([&] { return !Board().IsInputBlocked(); })) << "the board stayed blocked";
}

void GridPlayer::Type(std::string_view letters) {
  for (char letter : letters) Tap(Key(letter), std::string(1, letter));
}

void GridPlayer::PressDelete() { Tap(SpecialKey(false), "delete"); }

void GridPlayer::PressSubmit() { Tap(SpecialKey(true), "submit"); }

// For guesses that leave the round open: a finished board stays blocked, so the wait at the end
// would fail after a winning or last guess.
void GridPlayer::PlayOpenGuess(std::string_view word) {
  Type(word);
  PressSubmit();
  WaitUntilTyping();
}

KeyboardKey& GridPlayer::Key(char letter) const {
  KeyboardKey* key = Board().keyBoardController->FindLetterKey(letter);
  EXPECT_NE(key, nullptr) << "no key of " << letter;
  return *key;
}

KeyboardKey& GridPlayer::SpecialKey(bool submit) const {
  for (const auto& key : Board().keyBoardController->keys) {
    if (submit ? key->isSubmit : key->isDelete) return *key;
  }
  ADD_FAILURE() << "no " << (submit ? "submit" : "delete") << " key";
  // ADD_FAILURE does not stop the function, so some key has to be returned; the test has already
  // failed by then.
  return *Board().keyBoardController->keys.front();
}

std::string GridPlayer::RowLetters(int row) const {
  return Board().Rows().at(static_cast<std::size_t>(row))->GetCurrentEnteredWord();
}

std::string GridPlayer::ErrorText() const { return Board().errorPopupController->label->Text(); }

void GridPlayer::Tap(const KeyboardKey& key, std::string_view what) {
  EXPECT_TRUE(_world.Tap(key.gameObject())) << "the tap on " << what << " missed its key";
}

}  // namespace zr::testing
