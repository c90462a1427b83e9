/*
 * Drives a round from the prepared word to its end. Start reads the round, Init builds the rows,
 * and timed sequences open the board and handle each submission. The guess index picks the row in
 * play and the letter index the next tile in it; typing, deleting and submitting all go through
 * these two. Input is blocked while a sequence shows results, and opens again only when another
 * row is ready. Scores travel from the rows through SetKeyboardKey to the keyboard, and the
 * finished round goes to the shared round end.
 */
#include "board_grid/gameplay_controller.h"

#include <algorithm>
#include <cassert>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "round/tutorial_popup.h"
#include "shell/audio_utility.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shell/particle_utility.h"
#include "words/current_round_utility.h"
#include "words/result_palette.h"
#include "words/round_results.h"
#include "words/word_utility.h"

namespace zr {

namespace {

constexpr const char* kMissingOneMessage = "MISSING A LETTER!";
constexpr const char* kMissingSomeMessage = "MISSING SOME LETTERS!";
constexpr const char* kNotInListMessage = "WORD NOT IN THE LIST!";
constexpr float kWideRowSpacing = 20;
constexpr float kNarrowRowSpacing = 10;

void PlaySound(const char* key) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX(key, 0);
}

}  // namespace

void GameplayController::Awake() { Instance = this; }

void GameplayController::OnDestroy() {
  // Another board may have taken Instance by now, and its entry must survive this one's
  // destruction.
  if (Instance == this) Instance = nullptr;
}

void GameplayController::Start() {
  if (auto* background = backgroundController.Get()) background->InitBackground();
  if (auto* header = infoContainer.Get()) header->Hide();
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->FinishLoadingScene();
  // Blocked until StartRound opens the board, so no key can reach a row that is not yet built or
  // flipped.
  BlockInput();
  if (auto* keyboard = keyBoardController.Get()) keyboard->SetTarget(*this);

  auto* rounds = CurrentRoundUtility::Instance;
  assert(rounds != nullptr && rounds->GetCurrentRoundInfo() != nullptr &&
         "The play scene needs a round prepared by CurrentRoundUtility before it loads.");
  _currentRoundInfo = rounds != nullptr ? rounds->GetCurrentRoundInfo() : nullptr;
  // Reached when asserts are compiled out. Returning here leaves input blocked and starts no
  // watches.
  if (_currentRoundInfo == nullptr) {
    Log("No round prepared; the board stays blocked.");
    return;
  }
  Init();
  // The watches hold a handle instead of a bare pointer, so a callback that comes after the board
  // is gone does nothing. They start after Init, when there are rows to repaint.
  const Handle<GameplayController> self = MakeHandle(*this);
  _colorVisionWatch = ObserveColorVision(_preferences, [self] {
    if (auto* board = self.Get()) board->SwapColorVision();
  });
  if (AccountUtility::Instance != nullptr) {
    _themeWatch = AccountUtility::Instance->ObserveEquippedTheme([self] {
      if (auto* board = self.Get()) board->ApplyTheme();
    });
  }
}

void GameplayController::ApplyTheme() {
  const Theme& theme = PlayerThemeOrPlain();
  for (const auto& row : _brimbleRows) {
    if (row.Get() == nullptr) continue;
    for (const auto& handle : row->GetRowTiles()) {
      if (auto* tile = handle.Get()) tile->ApplyTheme(theme);
    }
  }
}

void GameplayController::Init() {
  if (ReadPref(_preferences, PrefKeys::HasShowTutorial) == 0) {
    if (auto* tutorial = tutorialPopup.Get()) tutorial->OpenTutorial();
    // The flag is written even when there is no popup to open, so the tutorial is offered on one
    // round only.
    WritePref(_preferences, PrefKeys::HasShowTutorial, 1);
  }
  _maxGuesses = _currentRoundInfo->Guesses;
  _currentWordList.assign(_currentRoundInfo->CurrentWord.begin(), _currentRoundInfo->CurrentWord.end());
  _currentGuess = 0;
  _currentIndex = 0;
  // WordLength reads the list filled just above, so that assignment must come first. Six letters
  // or more close the gap between rows, the same limit at which a row shrinks its tiles.
  if (auto* layout = brimbleAreaGroup.Get()) layout->SetSpacing(WordLength() < 6 ? kWideRowSpacing : kNarrowRowSpacing);

  const Handle<GameplayController> self = MakeHandle(*this);
  GameObject* area = areaTransform.Get();
  for (int i = 0; area != nullptr && i < _maxGuesses; ++i) {
    BrimbleRow& row = Instantiate(brimbleRowTemplate, *area);
    row.rectTransform().SetScale(1);
    // Set before the free letter is given, because locking that tile already reports a score to
    // the keyboard.
    row.setKeyboardKey = [self](char letter, Correctness value) {
      if (auto* board = self.Get()) board->SetKeyboardKey(letter, value);
    };
    row.Setup(_currentWordList);
    _brimbleRows.push_back(MakeHandle(row));
  }
  if (_currentRoundInfo->Difficulty == Difficulty::Easy) GiveFreeLetter();
  StartSequence(StartRound());
}

// Keys open after 0.5 + 0.4 = 0.9 s, once the first row has had time to turn over.
Task GameplayController::StartRound() {
  co_await Wait(OpeningWaitSeconds);
  if (auto* row = RowAt(0)) row->FlipTilesOver();
  co_await Wait(AfterFirstFlipSeconds);
  UnblockInput();
}

// Only the first row gets the letter, and words under three letters get none. The position starts
// at 1, so the first tile is never locked and DeleteCurrentLetter has a tile to fall back to.
void GameplayController::GiveFreeLetter() {
  const int length = WordLength();
  BrimbleRow* row = RowAt(0);
  if (length < 3 || row == nullptr) return;
  const auto position = static_cast<std::size_t>(_random.Range(1, length - 1));
  // The letter goes in before the lock, since a locked tile ignores SetLetterOfTile.
  row->SetLetterOfTile(position, _currentWordList[position]);
  row->LockTileByIndex(position);
}

// The index runs from 0 to the word length, where the length means the row is full. Typing into a
// full row replaces its last letter: with five letters, index 5 drops to 4, the letter is written,
// and the index returns to 5. At a locked tile the row keeps its letter and the index still moves
// on.
void GameplayController::SetCurrentLetter(char character) {
  BrimbleRow* row = CurrentRow();
  const int length = WordLength();
  if (row == nullptr || length == 0) return;
  if (_currentIndex >= length) _currentIndex = length - 1;
  row->SetLetterOfTile(static_cast<std::size_t>(_currentIndex), character);
  _currentIndex = std::min(_currentIndex + 1, length);
}

// Steps back over a locked tile to the one before it: at index 3 with tile 2 locked, the index
// goes to 2, then 1, and tile 1 is cleared.
void GameplayController::DeleteCurrentLetter() {
  BrimbleRow* row = CurrentRow();
  if (row == nullptr || _currentIndex <= 0) return;
  _currentIndex -= 1;
  if (row->IsTileLockedByIndex(static_cast<std::size_t>(_currentIndex))) _currentIndex -= 1;
  // Only a locked first tile could take the index below 0; nothing to clear then.
  if (_currentIndex < 0) {
    _currentIndex = 0;
    return;
  }
  row->ClearTile(static_cast<std::size_t>(_currentIndex));
}

void GameplayController::SubmitCurrentRow() { StartSequence(SubmitSequence()); }

// Both checks come before input is blocked and before the guess is counted, so a rejected row
// stays open for editing.
Task GameplayController::SubmitSequence() {
  BrimbleRow* row = CurrentRow();
  if (row == nullptr) co_return;
  const std::string entered = row->GetCurrentEnteredWord();
  const auto blanks = std::count(entered.begin(), entered.end(), '*');
  if (blanks > 0) {
    ShowMessage(blanks == 1 ? kMissingOneMessage : kMissingSomeMessage, MessageSeconds);
    co_return;
  }
  const std::vector<char> letters(entered.begin(), entered.end());
  if (WordUtility::Instance == nullptr || !WordUtility::Instance->DoesWordExistInDictionary(letters)) {
    ShowMessage(kNotInListMessage, MessageSeconds);
    co_return;
  }

  BlockInput();
  // The row is scored before the reveal, so the tiles have results to show. The scores also reach
  // the keyboard now, but its keys are repainted only later.
  _isCorrect = row->CheckCorrectness();
  row->RevealTiles();
  // Lasts as long as the row's own reveal, 5 x 0.4 = 2 s for five letters, so the keys do not give
  // away results before the tiles do.
  co_await Wait(WordLength() * RevealStepSeconds);
  UpdateKeyboardColors();
  co_await Wait(AfterRevealSeconds);
  // Counted before the round can end, so the results include this row: a win on the third row
  // reports 3.
  _currentGuess += 1;

  // Tested before the guess limit, so finding the word on the last row is a win. Neither ending
  // unblocks input.
  if (_isCorrect) {
    if (auto* particles = ParticleUtility::Instance) particles->SpawnGenericWinParticlesAtLocation(explosionPosition);
    PlaySound("win_round");
    OnFinishedRound(true);
    _currentIndex = 0;
    co_return;
  }
  if (_currentGuess >= _maxGuesses) {
    ShowMessage(_currentRoundInfo->CurrentWord, 0);
    PlaySound("lose_round");
    co_await Wait(BeforeLossSeconds);
    OnFinishedRound(false);
    _currentIndex = 0;
    co_return;
  }
  if (auto* next = RowAt(_currentGuess)) next->FlipTilesOver();
  co_await Wait(AfterRowFlipSeconds);
  UnblockInput();
  // No wait separates this from unblocking, so no key can arrive while the index still points into
  // the old row.
  _currentIndex = 0;
}

void GameplayController::SetKeyboardKey(char currentChar, Correctness correctness) {
  if (auto* keyboard = keyBoardController.Get()) keyboard->UpdateKeyColors(currentChar, correctness);
}

void GameplayController::UpdateKeyboardColors() {
  if (auto* keyboard = keyBoardController.Get()) keyboard->UpdateAllKeysSimultaneously();
}

void GameplayController::SwapColorVision() {
  // After a loss on the last row the guess index equals the number of rows; RowAt gives null for
  // it and the loop goes on with the real rows below.
  for (int i = _currentGuess; i >= 0; --i) {
    if (auto* row = RowAt(i)) row->ChangeColorVision();
  }
  if (auto* keyboard = keyBoardController.Get()) keyboard->RepaintShownKeys();
}

void GameplayController::OnFinishedRound(bool isCorrect) {
  // Stored first, because the round end sees this board through RoundBoard, where IsCorrect
  // returns this field.
  _isCorrect = isCorrect;
  _roundEnd.OnFinishedRound();
}

RoundEndScreen GameplayController::EndScreen() const {
  // Put together on each call, since the scene fills these references after the constructor has
  // already handed the board to the round end.
  return RoundEndScreen{infoContainer, dailyPopup, challengePopup, explosionPosition};
}

void GameplayController::MoveToPlayScene() {
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->MoveToGameScene();
}

std::string GameplayController::GetResultsString() const {
  std::vector<std::vector<Correctness>> rows;
  // Rows from the guess index onward have not been submitted, so they are left out of the results.
  for (int i = 0; i < _currentGuess; ++i) {
    if (auto* row = RowAt(i)) rows.push_back(row->GetRowCorrectness());
  }
  return GridBoardResultsString(_currentRoundInfo->Difficulty, _currentGuess, _maxGuesses, _isCorrect, rows);
}

void GameplayController::BlockInput() {
  // The flag is set even when there is no blocker object, so IsInputBlocked answers either way.
  _inputBlocked = true;
  if (auto* blocker = inputBlocker.Get()) blocker->SetActive(true);
}

void GameplayController::UnblockInput() {
  _inputBlocked = false;
  if (auto* blocker = inputBlocker.Get()) blocker->SetActive(false);
}

BrimbleRow* GameplayController::CurrentRow() const { return RowAt(_currentGuess); }

// An index past the rows is normal after the last guess. CurrentRow is then null, and typing,
// deleting and submitting do nothing.
BrimbleRow* GameplayController::RowAt(int index) const {
  if (index < 0 || index >= static_cast<int>(_brimbleRows.size())) return nullptr;
  return _brimbleRows[static_cast<std::size_t>(index)].Get();
}

void GameplayController::ShowMessage(const std::string& message, float seconds) {
  if (auto* popup = errorPopupController.Get()) popup->FireErrorPopup(message, seconds);
}

}  // namespace zr
