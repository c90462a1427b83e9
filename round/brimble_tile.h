#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "platform/preferences.h"
#include "shop/theme.h"
#include "common/correctness.h"
#include "words/guess_scoring.h"

namespace zr {

// One letter tile of the keyboard grid board (and the tutorial's examples).
// It holds a letter (a space means blank), a lock for the free letter and a
// score; it paints itself only when asked (SetColorBasedOffCorrectness, or at
// the end of its "reveal" animation), so a score can be written long before
// the player sees it.
//
// The animator's triggers are "flip", "reveal", "shake" and "clear" and its
// flag "force_start"; the template registers clips for them. The palette is
// read from `preferences` at each painting, so a settings change shows at the
// next repaint.
class BrimbleTile : public Component, public ScoredTile {
 public:
  static constexpr char Blank = ' ';
  static constexpr float ShrunkScale = 0.95f;

  explicit BrimbleTile(Preferences& preferences) : _preferences(preferences) {}

  // Layout references.
  Handle<TextLabel> textDisplay;
  Handle<Image> backgroundImage;
  Handle<Image> backSideTile;
  Handle<Image> frontImage;
  Handle<Animator> animator;

  // Blank, unlocked, unscored; scale 0.95 when `shrink` (six-letter words),
  // else 1; the faces take the theme's tileBack and tileFront.
  void Setup(bool shrink, const Theme& theme);
  // Takes the theme's faces and text colour and keeps the letter; a scored
  // face keeps its result colour.
  void ApplyTheme(const Theme& theme);

  // Shows `character`; fires "shake".
  void SetChar(char character);
  // Blank again; fires "clear".
  void ClearChar();

  void LockTile() { _isPrefilled = true; }
  bool IsLocked() const { return _isPrefilled; }
  char GetCurrentChar() const { return _currentChar; }
  Correctness GetCorrectness() const override { return _correctness; }

  void SetCorrect() { _correctness = Correctness::Correct; }
  void SetExistsInWord() { _correctness = Correctness::Exists; }
  void SetIncorrect() { _correctness = Correctness::Incorrect; }

  // Paints backgroundImage by the score in the current palette; an unscored
  // tile keeps its colour.
  void SetColorBasedOffCorrectness();

  void FlipTile();
  // The reveal ends by painting the tile (SetColorBasedOffCorrectness).
  void RevealTile();
  // Sets the "force_start" flag: the tutorial shows its examples face up.
  void ForceStartShow();

  // ScoredTile, for the shared scoring rule.
  char Letter() const override { return _currentChar; }
  void SetCorrectness(Correctness correctness) override { _correctness = correctness; }

 private:
  void Fire(const char* trigger);

  Preferences& _preferences;
  char _currentChar = Blank;
  bool _isPrefilled = false;
  Correctness _correctness = Correctness::None;
};

// A 150 x 150 tile: back face, front face with its coloured background and
// letter, and the animation clips. Each clip lasts at most 0.4 s, the time the
// board gives one tile of a reveal.
Template<BrimbleTile> BrimbleTileTemplate(Preferences& preferences);

// The player's equipped theme (ThemeUtility::Instance), or a plain one with
// dark letters on white faces when no theme service is running.
const Theme& PlayerThemeOrPlain();

}  // namespace zr
