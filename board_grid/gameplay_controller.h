#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board_grid/brimble_row.h"
#include "board_grid/keyboard_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/list_layout.h"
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

// Runs one round on the keyboard grid board: the player types into the
// current row, deletes and submits; an accepted row is scored in place (the
// non-consuming rule), revealed tile by tile, and the keyboard takes the
// letters' colours; then the next row comes up, until the word is found or
// the rows run out and the shared round end pays, records and opens the
// finished popup.
//
// The scene layout sets every reference before the first frame. Start builds
// the round from CurrentRoundUtility::Instance (which must hold a prepared
// round). Services are reached through their Instances; a missing sound or
// particle service only silences that effect.
class GameplayController : public Component, public KeyboardTarget, public RoundBoard {
 public:
  static inline GameplayController* Instance = nullptr;

  static constexpr double OpeningWaitSeconds = 0.5;
  static constexpr double AfterFirstFlipSeconds = 0.4;
  static constexpr double RevealStepSeconds = 0.4;
  static constexpr double AfterRevealSeconds = 0.5;
  static constexpr double BeforeLossSeconds = 1.0;
  static constexpr double AfterRowFlipSeconds = 0.5;
  static constexpr float MessageSeconds = 2.0f;

  GameplayController(Preferences& preferences, Random& random)
      : _preferences(preferences), _random(random), _roundEnd(*this, *this, preferences) {}

  // Layout references.
  Template<BrimbleRow> brimbleRowTemplate;
  Handle<GameObject> areaTransform;
  Handle<KeyboardController> keyBoardController;
  Handle<ErrorPopupController> errorPopupController;
  Handle<VerticalLayout> brimbleAreaGroup;
  Handle<DailyFinishedPopup> dailyPopup;
  Handle<ChallengeFinishedPopup> challengePopup;
  Handle<GameObject> inputBlocker;
  Vec2 explosionPosition;
  Handle<BackgroundController> backgroundController;
  Handle<TutorialPopup> tutorialPopup;
  Handle<InfoContainer> infoContainer;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  void GiveFreeLetter();

  // KeyboardTarget: what the keys call.
  void SetCurrentLetter(char character) override;
  void DeleteCurrentLetter() override;
  // Starts the submit sequence; a row with blanks or an unknown word is
  // turned away with a message and costs no guess.
  void SubmitCurrentRow() override;
  // True while the input blocker covers the board.
  bool IsInputBlocked() const { return _inputBlocked; }

  // The rows' letter source: passes a score to the keyboard (stored, not shown).
  void SetKeyboardKey(char currentChar, Correctness correctness);
  // Every key repaints by its stored score.
  void UpdateKeyboardColors();
  // Repaints the scored rows (and the current one) and the keys already
  // showing a score in the current palette; run by the board itself
  // whenever "IS_COLOR_VISION" is written.
  void SwapColorVision();
  // Every tile takes the equipped theme's faces; run whenever another theme is equipped.
  void ApplyTheme();

  // The round's end and its ways out, shared with the tile-drag board (RoundEnd).
  void OnFinishedRound(bool isCorrect);
  void MoveToMainMenuDaily() { _roundEnd.MoveToMainMenuDaily(); }
  void MoveToMainMenuChallenge() { _roundEnd.MoveToMainMenuChallenge(); }
  // A new challenge word of the same difficulty, then a fresh "GameScene".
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
  // A fresh "GameScene".
  void MoveToPlayScene() override;

  const std::vector<Handle<BrimbleRow>>& Rows() const { return _brimbleRows; }
  int CurrentIndex() const { return _currentIndex; }
  int MaxGuesses() const { return _maxGuesses; }

 private:
  void BlockInput();
  void UnblockInput();
  Task StartRound();
  Task SubmitSequence();
  BrimbleRow* CurrentRow() const;
  BrimbleRow* RowAt(int index) const;
  void ShowMessage(const std::string& message, float seconds);
  int WordLength() const { return static_cast<int>(_currentWordList.size()); }

  Preferences& _preferences;
  Subscription _colorVisionWatch;
  Subscription _themeWatch;
  Random& _random;
  RoundEnd _roundEnd;
  std::shared_ptr<const CurrentRoundInfo> _currentRoundInfo;
  std::vector<char> _currentWordList;
  int _currentGuess = 0;
  int _maxGuesses = 6;
  int _currentIndex = 0;
  bool _isCorrect = false;
  bool _inputBlocked = false;
  std::vector<Handle<BrimbleRow>> _brimbleRows;
};

}  // namespace zr
