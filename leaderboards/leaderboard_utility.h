#pragma once

#include <cstdint>
#include <optional>

#include "common/difficulty.h"
#include "leaderboards/leaderboard_screen.h"
#include "leaderboards/leaderboard_table.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace zr {

// What the daily and the challenge leaderboard services share: the player's
// rows on the three collections of one kind (LeaderboardKind), repaired from
// the local record, and the answers to the leaderboard screen. A service
// says how a new row of the player starts (NewRow) and where the local best
// comes from (LocalBest).
//
// Uses CloudStoreUtility, AccountUtility and FriendsListUtility through
// their instances. Writes are not awaited; a failed read delivers nothing
// to the screen, which keeps what it showed. Main thread only.
template <class Entry>
class LeaderboardUtility : public Component {
 public:
  using Screen = LeaderboardScreen<Entry>;

  // Sets the player's three rows to NewRow() with the value 0.
  void SetupEntries();

  // Makes the player's three rows agree with the local record: a missing row
  // is set up as SetupEntries does, with the record's best; a row with
  // another value gets the record's.
  void RepairPlayerRows();

  // Remembers `lbController` and loads the 20 best rows into it.
  void GetTop20(Difficulty diff, Handle<Screen> lbController);

  // Works out the player's rank (see LeaderboardTable::FindPosition) and
  // reports it to the screen remembered when the answer arrives.
  void GetGlobalLeaderboardPosition(Difficulty diff);

  // Remembers `lbController` and loads into it the rows of the friends and of
  // the player, highest first; friends without a row are left out.
  void GetFriendsLeaderboard(Difficulty diff, Handle<Screen> lbController);

 protected:
  explicit LeaderboardUtility(const LeaderboardKind<Entry>& kind);

  // Changes only the value field of the player's row at `diff`.
  void UpdatePlayerValue(std::int32_t value, Difficulty diff);
  // The player's row as it starts, value 0; AccountUtility::Instance is set.
  virtual Entry NewRow() const = 0;
  // The player's best at `diff` from the local record; nullopt while there
  // is no record to ask.
  virtual std::optional<std::int32_t> LocalBest(Difficulty diff) const = 0;

 private:
  LeaderboardKind<Entry> _kind;
  LeaderboardTable<Entry> _table;
  Handle<Screen> _screen;
};

}  // namespace zr
