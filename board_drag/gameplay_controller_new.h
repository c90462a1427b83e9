#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board_drag/drag_tile.h"
#include "board_drag/drop_zone.h"
#include "board_drag/previous_guess_location.h"
#include "board_drag/tile_mover.h"
#include "board_drag/tile_spawner.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/key_input.h"
#include "platform/engine/object_template.h"
#include "platform/engine/task.h"
#include "platform/engine/vec2.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "round/round_board.h"
#include "round/round_end.h"
#include "words/current_round_info.h"

namespace zr {

class BackgroundController;
class ChallengeFinishedPopup;
class DailyFinishedPopup;
class ErrorPopupController;
class InfoContainer;
class TutorialPopup;

// Runs one round on the tile-drag board: letters come from the spawners into
// the guess slots by tap or drag, a full row is submitted, tested, scored,
// revealed tile by tile and flown into the next history row, until the word
// is found or the guesses run out; then the shared round end pays, records
// and opens the finished popup.
//
// The scene layout sets every reference before the first frame. Start builds
// the round from CurrentRoundUtility::Instance (which must hold a prepared
// round), so every Awake of the scene has run by then. Services are reached
// through their Instances; a missing sound or particle service only silences
// that effect.
class GameplayControllerNew : public Component, public RoundBoard {
 public:
  static inline GameplayControllerNew* Instance = nullptr;

  static constexpr double RevealStepSeconds = 0.4;
  static constexpr double AfterRevealSeconds = 0.5;
  static constexpr double BeforeLossSeconds = 2.0;
  static constexpr double AfterFlightStartSeconds = 0.5;
  static constexpr float NotInListSeconds = 2.0f;

  GameplayControllerNew(Preferences& preferences, Random& random)
      : _preferences(preferences), _random(random), _roundEnd(*this, *this, preferences) {}

  // Layout references.
  Handle<BackgroundController> backgroundController;
  std::vector<Handle<DropZone>> normalGuessDropZones;
  std::vector<Handle<DropZone>> hardGuessDropZones;
  std::vector<Handle<TileSpawner>> spawners;
  Handle<GameObject> tileArea;
  Template<DragTile> dragTileTemplate;
  Handle<Canvas> gameplayCanvas;
  Handle<Button> submitButton;
  Handle<GameObject> deadZone;
  Handle<TileMover> tileMover;
  std::vector<Handle<PreviousGuessLocation>> previousGuesses;
  Handle<ErrorPopupController> errorPopupController;
  Handle<DailyFinishedPopup> dailyPopup;
  Handle<ChallengeFinishedPopup> challengePopup;
  Handle<InfoContainer> infoContainer;
  Vec2 explosionPosition;
  Handle<Image> containerImage;
  Handle<TutorialPopup> tutorialPopup;
  Handle<GameObject> inputBlocker;

  // The slot list in use: six slots on Hard, five otherwise.
  std::vector<Handle<DropZone>> guessDropZones;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  void GiveFreeLetter();

  void InputLetter(TileSpawner& spawner);
  void Backspace();
  // One physical key press, acting as the tap it stands for: a letter taps
  // the first spawner of that letter, Backspace removes the last tile of the
  // row, Enter presses the submit button while it is interactable. A press
  // is dropped where that tap would not land: while the input blocker, the
  // tutorial or a finished round's popup lies over the spot.
  void PressKey(const KeyPress& press);
  void SetCurrentIndex();
  void CheckIfReadyToSubmit();
  void SubmitButtonPressed();
  // Repaints the history rows, the free letter, then the spawners, in the current palette;
  // run by the board itself whenever "IS_COLOR_VISION" is written.
  void SwapColorVision();

  // Scores the slots' tiles against `correctWord` (the consuming rule) and
  // raises the spawners; paints nothing. True when every letter matched.
  bool CheckCorrectness(const std::vector<char>& correctWord);

  // The round's end and its ways out, shared with the grid board (RoundEnd).
  void OnFinishedRound(bool isCorrect);
  void MoveToMainMenuDaily() { _roundEnd.MoveToMainMenuDaily(); }
  void MoveToMainMenuChallenge() { _roundEnd.MoveToMainMenuChallenge(); }
  void SetupNextChallenge() { _roundEnd.SetupNextChallenge(); }
  int GetCoinsEarned() const { return _roundEnd.GetCoinsEarned(); }
  void GiveMultipliedCoins() { _roundEnd.GiveMultipliedCoins(); }
  void CopyResultsToClipboard() { _roundEnd.CopyResultsToClipboard(); }
  void ShareText() { _roundEnd.ShareText(); }
  void ShareScreenshot() { _roundEnd.ShareScreenshot(); }

  // RoundBoard.
  const CurrentRoundInfo& RoundInfo() const override { return *_currentRoundInfo; }
  int CurrentGuess() const override { return _currentGuess; }
  bool IsCorrect() const override { return _isCorrect; }
  std::string GetResultsString() const override;
  RoundEndScreen EndScreen() const override;
  // A fresh "TestGameScene".
  void MoveToPlayScene() override;

  int CurrentIndex() const { return _currentIndex; }
  int MaxGuesses() const { return _maxGuesses; }
  bool IsInputBlocked() const;
  const Preferences& GamePreferences() const { return _preferences; }

 private:
  // Clears the tile area, prepares the shell widgets and takes the round.
  void BuildScreen();
  // Spawners, the slots of the word's length, history rows, in the theme.
  void SetupPieces();
  // The equipped theme on the guess slots, the history sockets and the container.
  void ApplyTheme();
  void SetInputBlocked(bool blocked);
  TileSpawner* FirstSpawnerOf(char letter) const;
  Task SubmitSequence();
  // A full row of an accepted word; otherwise the player is told why not.
  bool IsAcceptedGuess(const std::vector<Handle<DragTile>>& tiles);
  // Each tile's reveal 0.4 s apart, the bank repainted, then 0.5 s.
  Task RevealGuess(const std::vector<Handle<DragTile>>& tiles);
  // Empties the slots and flies the guess to its history row.
  void SendGuessToHistory(const std::vector<Handle<DragTile>>& tiles);
  std::vector<Handle<DragTile>> TilesInSlots() const;
  DragTile& SnapNewTile(TileSpawner& spawner, DropZone& zone);
  int WordLength() const { return static_cast<int>(_currentWordList.size()); }

  Preferences& _preferences;
  Random& _random;
  RoundEnd _roundEnd;
  std::shared_ptr<const CurrentRoundInfo> _currentRoundInfo;
  std::vector<char> _currentWordList;
  // The guess in flight to its history row; the mover empties it.
  std::vector<Handle<DragTile>> _movingTiles;
  KeySubscription _physicalKeys;
  // A change of the colour-vision setting repaints the board at once, and
  // another equipped theme re-skins it.
  Subscription _colorVisionWatch;
  Subscription _themeWatch;
  int _currentGuess = 0;
  int _maxGuesses = 6;
  int _currentIndex = 0;
  bool _isCorrect = false;
};

}  // namespace zr
