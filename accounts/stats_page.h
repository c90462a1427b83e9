#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/input_field.h"
#include "platform/engine/text_label.h"
#include "platform/store/document_snapshot.h"

namespace zr {

// The operator's statistics page: counts of the accounts and a look-up of one
// account, read from CloudStoreUtility::Instance->db and never written.
//
// The counts are the store's count queries and the name look-up its
// contains-query, so neither reads more than the documents it shows. A time
// counts when its instant is at or after the cut-off (now, to the second,
// minus one hour or one day), so a day always covers the real 24 hours
// before, whatever the time zone and its daylight-saving changes do to the
// wall clock. A failed read leaves its labels as they were; so does a result
// that arrives after the page is gone.
class StatsPage : public Component {
 public:
  explicit StatsPage(const Clock& clock) : _clock(clock) {}

  Handle<TextLabel> playerCount;    // "TOTAL PLAYERS: {0}"
  Handle<TextLabel> playersToday;   // "PLAYED (1/24) HOURS: {0}/{1}", by "LastLoginTime"
  Handle<TextLabel> playersHourly;  // "CREATED (1/24) HOURS: {0}/{1}", by "CreatedTime"
  Handle<TextLabel> themesLabel;    // "PLAYERS WHO BOUGHT THEMES: {0}": more than the starting theme
  Handle<InputField> idInput;
  Handle<InputField> nameInput;
  Handle<TextLabel> accountID;
  Handle<TextLabel> accountName;
  Handle<TextLabel> accountThemes;

  // Refreshes the four count labels; each changes once all its counts are in.
  void GetUpdatedInfo();
  // By ID when idInput holds text (any case: it is upper-cased), else by a
  // part of the name in nameInput (exact, case-sensitive: the first account
  // in ID order whose name holds it); nothing when both are empty. A found
  // account fills the three account labels; none found leaves them.
  void FindButton();

 private:
  void ShowAccount(const DocumentSnapshot& account);

  const Clock& _clock;
};

}  // namespace zr
