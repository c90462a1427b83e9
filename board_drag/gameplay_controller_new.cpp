/*
 * Runs one round of the tile-drag board, from preparing the screen to the end of the round. Start
 * builds the board from the round held by CurrentRoundUtility, then subscribes to keys, the colour
 * vision preference and the equipped theme. A typed letter fills the slot at _currentIndex;
 * SetCurrentIndex and CheckIfReadyToSubmit, which the slots call back, keep the insertion point,
 * the submit button and the dead zone in step with the row. SubmitSequence checks, scores and
 * reveals a guess, then ends the round or sends the tiles to the history and reopens input.
 */
#include "board_drag/gameplay_controller_new.h"

#include <cassert>

#include "accounts/account_utility.h"
#include "common/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "round/board_sounds.h"
#include "round/tutorial_popup.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/info_container.h"
#include "shell/loading_screen_controller.h"
#include "shell/particle_utility.h"
#include "shop/theme_utility.h"
#include "words/current_round_utility.h"
#include "words/guess_scoring.h"
#include "words/letter_source_set.h"
#include "words/result_palette.h"
#include "words/round_results.h"
#include "words/word_utility.h"

namespace zr {

namespace {

constexpr const char* kNotInListMessage = "WORD NOT IN THE LIST!";

void ShowSlots(const std::vector<Handle<DropZone>>& zones, bool shown) {
  for (const auto& zone : zones) {
    if (auto* slot = zone.Get()) slot->gameObject().SetActive(shown);
  }
}

std::vector<Correctness> RowOf(const std::vector<Handle<DragTile>>& tiles) {
  std::vector<Correctness> row;
  for (const auto& handle : tiles) {
    if (auto* tile = handle.Get()) row.push_back(tile->GetCorrectness());
  }
  return row;
}

}  // namespace

void GameplayControllerNew::Awake() { Instance = this; }

void GameplayControllerNew::OnDestroy() {
  _physicalKeys.Reset();
  // Cleared only while it still names this board, so a board that registered itself in the
  // meantime is not wiped out.
  if (Instance == this) Instance = nullptr;
}

void GameplayControllerNew::Start() {
  BuildScreen();
  if (_currentRoundInfo == nullptr) return;
  Init();
  // The callbacks hold a handle instead of `this`, so one that fires after the board is gone finds
  // nothing and does nothing.
  const Handle<GameplayControllerNew> self = MakeHandle(*this);
  _physicalKeys = engine().Keys().Subscribe([self](const KeyPress& press) {
    if (auto* board = self.Get()) board->PressKey(press);
  });
  _colorVisionWatch = ObserveColorVision(_preferences, [self] {
    if (auto* board = self.Get()) board->SwapColorVision();
  });
  if (AccountUtility::Instance != nullptr) {
    _themeWatch = AccountUtility::Instance->ObserveEquippedTheme([self] {
      if (auto* board = self.Get()) board->ApplyTheme();
    });
  }
}

void GameplayControllerNew::BuildScreen() {
  if (auto* area = tileArea.Get()) DestroyChildren(*area);
  if (auto* background = backgroundController.Get()) background->InitBackground();
  if (auto* header = infoContainer.Get()) header->Hide();
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->FinishLoadingScene();
  // Blocked before the round is looked up, so the early return below leaves a board that takes no
  // input. Init lifts the block once everything is set up.
  SetInputBlocked(true);

  auto* rounds = CurrentRoundUtility::Instance;
  assert(rounds != nullptr && rounds->GetCurrentRoundInfo() != nullptr &&
         "The play scene needs a round prepared by CurrentRoundUtility before it loads.");
  _currentRoundInfo = rounds != nullptr ? rounds->GetCurrentRoundInfo() : nullptr;
  if (_currentRoundInfo == nullptr) {
    Log("No round prepared; the board stays blocked.");
    return;
  }
  _currentWordList.assign(_currentRoundInfo->CurrentWord.begin(), _currentRoundInfo->CurrentWord.end());
  SetupPieces();
}

void GameplayControllerNew::SetupPieces() {
  for (const auto& handle : spawners) {
    if (auto* spawner = handle.Get()) spawner->Setup(dragTileTemplate, tileArea, gameplayCanvas, this);
  }
  const bool hard = _currentRoundInfo->Difficulty == Difficulty::Hard;
  guessDropZones = hard ? hardGuessDropZones : normalGuessDropZones;
  // The unused set is hidden before the chosen one is shown, so a slot listed in both sets would
  // end up visible.
  ShowSlots(hard ? normalGuessDropZones : hardGuessDropZones, false);
  ShowSlots(guessDropZones, true);
  ApplyTheme();
}

// Runs at setup and again whenever the theme watch fires, also in the middle of a round. That
// works because DropZone::Setup replaces the picture and the board link but leaves the tile in the
// slot alone. Without an equipped theme a default Theme is used. It reads the round's difficulty,
// so _currentRoundInfo must be set first.
void GameplayControllerNew::ApplyTheme() {
  const Theme* equipped = ThemeUtility::Instance != nullptr ? ThemeUtility::Instance->GetPlayerCurrentTheme() : nullptr;
  const Theme theme = equipped != nullptr ? *equipped : Theme{};
  for (const auto& handle : guessDropZones) {
    if (auto* zone = handle.Get()) zone->Setup(this, theme);
  }
  for (const auto& handle : previousGuesses) {
    if (auto* row = handle.Get()) row->Setup(theme, _currentRoundInfo->Difficulty);
  }
  if (auto* image = containerImage.Get()) image->SetSprite(theme.tileContiner);
}

void GameplayControllerNew::Init() {
  const int tutorialShown = ReadPref(_preferences, PrefKeys::HasShowTutorial);
  _currentIndex = 0;
  _currentGuess = 0;
  _maxGuesses = _currentRoundInfo->Guesses;
  if (tutorialShown == 0) {
    if (auto* tutorial = tutorialPopup.Get()) tutorial->OpenTutorial();
    WritePref(_preferences, PrefKeys::HasShowTutorial, 1);
  }
  if (_currentRoundInfo->Difficulty == Difficulty::Easy) GiveFreeLetter();
  // Needed even when no free letter was placed: no slot has changed yet, so nothing else has put
  // the button and the dead zone into their starting state.
  CheckIfReadyToSubmit();
  SetInputBlocked(false);
}

// Places one correct letter of the word in its own slot, as an ordinary tile that can still be
// dragged away. Words under three letters get none, nor does a row with fewer slots than letters.
// The score is set by hand because this tile has not been through CheckCorrectness, and it must be
// set before the colour is painted from it.
void GameplayControllerNew::GiveFreeLetter() {
  const int length = WordLength();
  if (length < 3 || static_cast<int>(guessDropZones.size()) < length) return;
  const int position = _random.Range(1, length - 1);
  const char letter = _currentWordList[static_cast<std::size_t>(position)];
  TileSpawner* source = FirstSpawnerOf(letter);
  DropZone* zone = guessDropZones[static_cast<std::size_t>(position)].Get();
  if (source == nullptr || zone == nullptr) return;
  DragTile& tile = SnapNewTile(*source, *zone);
  tile.SetCorrectness(Correctness::Correct);
  tile.SetColorBasedOffCorrectness();
}

DragTile& GameplayControllerNew::SnapNewTile(TileSpawner& spawner, DropZone& zone) {
  DragTile& tile = spawner.GetDragTileManually();
  zone.ManuallySnapToMe(tile);
  return tile;
}

// Fills the first empty slot; snapping the tile then moves the index on. With a five-letter word
// and a full row the index is 5, which is above 4, so the letter is ignored.
void GameplayControllerNew::InputLetter(TileSpawner& spawner) {
  if (_currentIndex > WordLength() - 1 || _currentIndex >= static_cast<int>(guessDropZones.size())) return;
  if (auto* zone = guessDropZones[static_cast<std::size_t>(_currentIndex)].Get()) SnapNewTile(spawner, *zone);
}

// Removes the tile just before the first gap, not the rightmost one. With slots 0, 1 and 3 filled
// the index is 2, so slot 1 is emptied and the index becomes 1, while slot 3 keeps its tile. If
// slot 0 is empty nothing happens.
void GameplayControllerNew::Backspace() {
  if (_currentIndex <= 0 || _currentIndex > static_cast<int>(guessDropZones.size())) return;
  PlayBoardSound(BoardSounds::UiClick);
  if (auto* zone = guessDropZones[static_cast<std::size_t>(_currentIndex - 1)].Get()) zone->DestroyCurrentTile();
  // DestroyCurrentTile re-checks readiness but does not move the index, so that is done here.
  SetCurrentIndex();
}

// Each handled key stands in for a control on the board, and acts only if the event system reports
// that control as uncovered. There is no separate test of IsInputBlocked here. A letter without a
// spawner is ignored.
void GameplayControllerNew::PressKey(const KeyPress& press) {
  const EventSystem& events = engine().Events();
  switch (press.kind) {
    case KeyKind::Letter:
      if (auto* spawner = FirstSpawnerOf(press.letter); spawner != nullptr && events.IsUncovered(spawner->gameObject())) {
        InputLetter(*spawner);
      }
      return;
    case KeyKind::Backspace: {
      // The tile Backspace would take is the spot a player would reach for.
      const int last = _currentIndex - 1;
      auto* zone = last >= 0 && last < static_cast<int>(guessDropZones.size())
                       ? guessDropZones[static_cast<std::size_t>(last)].Get()
                       : nullptr;
      auto* tile = zone != nullptr ? zone->GetCurrentTile() : nullptr;
      if (tile != nullptr && events.IsUncovered(tile->gameObject())) Backspace();
      return;
    }
    case KeyKind::Enter:
      // The button itself checks that it is interactable, as on a click.
      if (auto* button = submitButton.Get(); button != nullptr && events.IsUncovered(button->gameObject())) {
        button->OnPointerClick(PointerEventData{});
      }
      return;
    default:
      // Escape and the keys that move the focus or scroll are the menus'.
      return;
  }
}

TileSpawner* GameplayControllerNew::FirstSpawnerOf(char letter) const {
  for (const auto& handle : spawners) {
    if (auto* spawner = handle.Get(); spawner != nullptr && spawner->GetTileLetter() == letter) return spawner;
  }
  return nullptr;
}

// Points at the leftmost slot without a tile, or at WordLength() when the row is full, which
// InputLetter takes as no room. Slots 0, 1 and 3 filled give 2. A slot whose handle is empty
// counts as a gap.
void GameplayControllerNew::SetCurrentIndex() {
  _currentIndex = WordLength();
  for (std::size_t i = 0; i < guessDropZones.size(); ++i) {
    auto* zone = guessDropZones[i].Get();
    if (zone == nullptr || zone->GetCurrentTile() == nullptr) {
      _currentIndex = static_cast<int>(i);
      return;
    }
  }
}

// The button and the dead zone are opposites: a gap in the row disables the button and switches
// the dead zone on, a full row does the reverse. A board with no slots is never ready.
void GameplayControllerNew::CheckIfReadyToSubmit() {
  bool ready = !guessDropZones.empty();
  for (const auto& handle : guessDropZones) {
    auto* zone = handle.Get();
    if (zone == nullptr || zone->GetCurrentTile() == nullptr) ready = false;
  }
  if (auto* button = submitButton.Get()) button->SetInteractable(ready);
  if (auto* zone = deadZone.Get()) zone->SetActive(!ready);
}

void GameplayControllerNew::SubmitButtonPressed() {
  // Stops a second press from starting another sequence. After a word that is not in the list
  // nothing here enables the button again; the next change to a guess slot does, through
  // CheckIfReadyToSubmit.
  if (auto* button = submitButton.Get()) button->SetInteractable(false);
  StartSequence(SubmitSequence());
}

// Goes through the slots in order and leaves out gaps, so a result shorter than the word means the
// row is incomplete.
std::vector<Handle<DragTile>> GameplayControllerNew::TilesInSlots() const {
  std::vector<Handle<DragTile>> tiles;
  for (const auto& handle : guessDropZones) {
    auto* zone = handle.Get();
    auto* tile = zone != nullptr ? zone->GetCurrentTile() : nullptr;
    if (tile != nullptr) tiles.push_back(MakeHandle(*tile));
  }
  return tiles;
}

// A refused word returns before the counter moves, so it costs no guess. From there input stays
// blocked across the waits and is released only on the path that leads to another guess; a won or
// lost round ends with the board still blocked.
Task GameplayControllerNew::SubmitSequence() {
  auto tiles = TilesInSlots();
  if (!IsAcceptedGuess(tiles)) co_return;

  _currentGuess += 1;
  SetInputBlocked(true);
  // Scoring comes before the reveal because the tiles take their colour from the stored score.
  const bool solved = CheckCorrectness(_currentWordList);
  for (const auto& tile : tiles) tile->SetCanDrag(false);
  co_await RevealGuess(tiles);

  if (solved) {
    if (ParticleUtility::Instance != nullptr) {
      ParticleUtility::Instance->SpawnGenericWinParticlesAtLocation(explosionPosition);
    }
    PlayBoardSound(BoardSounds::WinRound);
    OnFinishedRound(true);
    co_return;
  }
  // The counter already includes this guess: with six allowed, the sixth wrong one gives 6 >= 6
  // and loses.
  if (_currentGuess >= _maxGuesses) {
    if (auto* popup = errorPopupController.Get()) popup->FireErrorPopup(_currentRoundInfo->CurrentWord, 0);
    PlayBoardSound(BoardSounds::LoseRound);
    co_await Wait(BeforeLossSeconds);
    OnFinishedRound(false);
    co_return;
  }
  SendGuessToHistory(tiles);
  CheckIfReadyToSubmit();
  co_await Wait(AfterFlightStartSeconds);
  SetInputBlocked(false);
}

bool GameplayControllerNew::IsAcceptedGuess(const std::vector<Handle<DragTile>>& tiles) {
  // The button is only pressable with a full row; a row emptied in the same
  // frame is not a guess.
  if (static_cast<int>(tiles.size()) != WordLength()) {
    CheckIfReadyToSubmit();
    return false;
  }
  std::string word;
  for (const auto& tile : tiles) word.push_back(tile->GetTileLetter());
  // Without a WordUtility no word can be confirmed, so the guess is refused like an unknown one.
  if (WordUtility::Instance != nullptr && WordUtility::Instance->DoesWordExistInDictionary(word)) return true;
  if (auto* popup = errorPopupController.Get()) popup->FireErrorPopup(kNotInListMessage, NotInListSeconds);
  return false;
}

// `tiles` is a reference into the caller's coroutine, which stays suspended here and so keeps the
// vector alive. The tiles themselves may vanish during a wait, hence the check on each handle. The
// spawners change colour after the last tile has turned, so they do not give away scores early.
Task GameplayControllerNew::RevealGuess(const std::vector<Handle<DragTile>>& tiles) {
  for (const auto& tile : tiles) {
    if (auto* revealed = tile.Get()) revealed->Reveal();
    co_await Wait(RevealStepSeconds);
  }
  // Set by hand because ClearCurrentTile, which empties the row afterwards, does not recount the
  // index.
  _currentIndex = 0;
  for (const auto& handle : spawners) {
    if (auto* spawner = handle.Get()) spawner->ChangeColorBasedOnCorrectness();
  }
  co_await Wait(AfterRevealSeconds);
}

// The slots let go first, so they are free for the next guess while the tiles are still moving.
// The counter has already been raised, so guess 1 goes to history row 0.
void GameplayControllerNew::SendGuessToHistory(const std::vector<Handle<DragTile>>& tiles) {
  for (const auto& handle : guessDropZones) {
    if (auto* zone = handle.Get()) zone->ClearCurrentTile();
  }
  const auto row = static_cast<std::size_t>(_currentGuess - 1);
  auto* mover = tileMover.Get();
  auto* history = row < previousGuesses.size() ? previousGuesses[row].Get() : nullptr;
  if (mover == nullptr || history == nullptr) return;
  _movingTiles = tiles;
  mover->AddTiles(_movingTiles);
  mover->MoveTiles(*history);
}

// Expects the full row that IsAcceptedGuess has confirmed, so that tiles and letters of the word
// line up by position. Spawners receive their scores through the callback, but nothing is
// repainted until RevealGuess.
bool GameplayControllerNew::CheckCorrectness(const std::vector<char>& correctWord) {
  auto tiles = TilesInSlots();
  std::vector<ScoredTile*> guess;
  for (const auto& tile : tiles) guess.push_back(tile.Get());
  std::vector<LetterSource*> sources;
  for (const auto& handle : spawners) {
    if (auto* spawner = handle.Get()) sources.push_back(spawner);
  }
  const LetterSourceSet sourceSet(sources);
  return ScoreGuess(correctWord, guess, ScoringVariant::Consuming,
                    [&sourceSet](char letter, Correctness value) { sourceSet.Update(letter, value); });
}

void GameplayControllerNew::SwapColorVision() {
  for (const auto& handle : previousGuesses) {
    if (auto* row = handle.Get()) row->SwitchToColorVision();
  }
  // Only a scored tile in a slot (Easy's free letter) changes; the others have no result colour.
  for (const auto& handle : guessDropZones) {
    DropZone* zone = handle.Get();
    if (DragTile* tile = zone != nullptr ? zone->GetCurrentTile() : nullptr) tile->SetColorBasedOffCorrectness();
  }
  for (const auto& handle : spawners) {
    if (auto* spawner = handle.Get()) spawner->ChangeColorBasedOnCorrectness();
  }
}

void GameplayControllerNew::OnFinishedRound(bool isCorrect) {
  // GetResultsString reads this flag, so it is stored before the end of the round is handled.
  _isCorrect = isCorrect;
  _roundEnd.OnFinishedRound();
}

RoundEndScreen GameplayControllerNew::EndScreen() const {
  return RoundEndScreen{infoContainer, dailyPopup, challengePopup, explosionPosition};
}

void GameplayControllerNew::MoveToPlayScene() {
  if (LoadingScreenController::Instance != nullptr) LoadingScreenController::Instance->MoveToTestGameScene();
}

std::string GameplayControllerNew::GetResultsString() const {
  std::vector<std::vector<Correctness>> rows;
  // Earlier guesses come from the history, but the last is read from the slots, because a finished
  // round never sends its final row there. After three guesses this loop takes rows 0 and 1, and
  // the slots supply the third.
  for (int i = 0; i + 1 < _currentGuess && i < static_cast<int>(previousGuesses.size()); ++i) {
    if (auto* row = previousGuesses[static_cast<std::size_t>(i)].Get()) rows.push_back(RowOf(row->CurrentTiles()));
  }
  rows.push_back(RowOf(TilesInSlots()));
  const int day = WordUtility::Instance != nullptr ? WordUtility::Instance->GetDaysSince() : 0;
  return DragBoardResultsString(day, _currentRoundInfo->Difficulty, _currentGuess, _isCorrect, rows);
}

bool GameplayControllerNew::IsInputBlocked() const {
  auto* blocker = inputBlocker.Get();
  return blocker != nullptr && blocker->IsActive();
}

void GameplayControllerNew::SetInputBlocked(bool blocked) {
  if (auto* blocker = inputBlocker.Get()) blocker->SetActive(blocked);
}

}  // namespace zr
