#pragma once

#include "round/brimble_tile.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/task.h"
#include "platform/preferences.h"

namespace zr {

// The first-run help: three example tiles explain the three colours. Both
// boards open it from their Init while "HAS_SHOW_TUTORIAL" is 0 (the board
// checks and sets the preference; the popup does not). Nothing waits for it
// to close.
class TutorialPopup : public Component {
 public:
  static constexpr double BeforeOpenSeconds = 0.5;
  static constexpr double BeforeRevealSeconds = 1.0;

  // Layout references.
  Handle<Animator> anim;  // triggers "open" and "close"
  Handle<BrimbleTile> firstWordLetter;   // shown as Correct
  Handle<BrimbleTile> secondWordLetter;  // shown as Exists
  Handle<BrimbleTile> thirdWordLetter;   // shown as Incorrect

  // Scores the three examples, then runs the opening: 0.5 s, "open", end of
  // frame, "force_start" on the examples, 1 s, "reveal" on all three at once.
  void OpenTutorial();
  // Fires "close"; the popup's close button calls it.
  void CloseTutorial();
  // Repaints the examples whenever "IS_COLOR_VISION" is written, for as long
  // as the popup lives.
  void FollowColorVision(Preferences& preferences);

 private:
  Task FlipTiles();
  Subscription _colorVisionWatch;
};

// A popup over the whole of its parent (a screen's root), hidden until
// "open": a centred panel with the rules, the three example tiles and a
// close button.
Template<TutorialPopup> TutorialPopupTemplate(Preferences& preferences);

}  // namespace zr
