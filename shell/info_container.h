#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/task.h"
#include "platform/engine/text_label.h"

namespace zr {

// The header widget: the player's display name and coin balance (format
// "N0"), with an animated count when the balance changes. It reads the
// account through AccountUtility::Instance only when Setup or a count runs;
// the label is what the next count starts from, so a count always starts
// from what the player sees. Callers change the balance first, then call
// UpdateCoins. Sounds go through AudioUtility::Instance when there is one.
//
// While the store has not taken the player's latest progress
// (PendingWritesUtility::HasUnsavedProgress), a small mark shows under the
// bar; it goes the frame after the data is stored. The popup
// (SaveFailureNotice) has said that a save failed; the mark says what
// happens now: kRetrying while the writes wait to be tried again,
// kCannotSave once a write-back was refused for good. In its place, while
// the store has the progress but its server does not yet (the game played
// offline), kUnsynced.
class InfoContainer : public Component {
 public:
  static constexpr const char* kRetrying = "SAVING AGAIN SOON";
  static constexpr const char* kCannotSave = "SOME PROGRESS CANNOT BE SAVED";
  static constexpr const char* kUnsynced = "SAVED HERE, NOT SYNCED YET";

  Handle<TextLabel> nameText;
  Handle<TextLabel> coinsText;
  Handle<GameObject> unsavedMark;
  Handle<TextLabel> unsavedText;

  void Update() override;

  // Name and balance from the account, at once.
  void Setup();
  // Setup, then shows the widget.
  void Show();
  void Hide();
  // Counts the label from the number it shows to the account's balance:
  // "add_coins" or "remove_coins" after `delay` seconds, then 25 steps of
  // 15 ms, ending exactly on the balance. Returns at once. A count already
  // running is not stopped; each ends by writing its own target. A label that
  // holds no number counts from the balance itself.
  void UpdateCoins(float delay);

 private:
  Task TickDownCoins(std::int64_t current, std::int64_t target, float delay);
  void ShowCoins(std::int64_t coins);
};

// The header pinned to the top of its parent (a screen's root or page): a
// band with the name on the left and a coin icon with the balance on the
// right, and the not-saved mark (hidden) on a small band just below it.
Template<InfoContainer> InfoContainerTemplate();

}  // namespace zr
