#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboards/leaderboard_screen.h"
#include "platform/engine/handle.h"
#include "common/difficulty.h"

namespace zr {

class DocumentStore;

// The rows a friends view shows: the player's friends (FriendsListUtility)
// and the player.
std::vector<std::string> FriendsViewIDs();

// What tells one kind of leaderboard from the other: its three collections,
// the row field that holds the value and the row record's member for it.
template <class Entry>
struct LeaderboardKind {
  std::array<const char*, 3> collections;  // for Easy, Medium, Hard
  const char* valueField;
  std::int32_t Entry::*value;
};

// The store work the daily and the challenge leaderboard services share: the
// rows of the player, the top 20, the global position and the friends view,
// on the three collections of one kind. It keeps no state between calls and
// its completions hold nothing of it. Every operation is a no-op for a
// difficulty that is not Easy, Medium or Hard, or while `store` gives no
// store. A failed read delivers nothing.
template <class Entry>
class LeaderboardTable {
 public:
  using Screen = LeaderboardScreen<Entry>;
  // The store to use now; nullptr when there is none.
  using StoreAccess = DocumentStore* (*)();

  LeaderboardTable(LeaderboardKind<Entry> kind, StoreAccess store) : _kind(kind), _store(store) {}

  // Replaces the player's row in all three collections with `row`, in one
  // batch through the pending writes; not awaited.
  void SetRows(const std::string& accountId, const Entry& row) const;

  // Changes only the value field of the player's row, through the pending
  // writes; not awaited.
  void UpdateValue(const std::string& accountId, std::int32_t value, Difficulty diff) const;

  // Makes the player's stored row agree with the record just loaded, whose
  // best is `loadedBest`. `currentRow` gives, when the stored row arrives, the
  // row as it should be then (its value field the record's best by then;
  // nullopt: leave it). A missing row is set to it; a row holding neither
  // best gets the current one. Written through the pending writes, behind
  // any write-back asked before; a failed read changes nothing.
  void RepairRow(const std::string& accountId, Difficulty diff, std::int32_t loadedBest,
                 std::function<std::optional<Entry>()> currentRow) const;

  // The 20 highest rows, highest first (equal values in document-ID order),
  // loaded into `screen` if it still exists; a failed read tells it so.
  void LoadTop20(Difficulty diff, Handle<Screen> screen) const;

  // Reports the player's rank: 1 + the rows with a higher value + the rows
  // with the same value and an ID that sorts first. -1 when the player's row
  // is missing or its stored value is below `localBest` (an update that never
  // reached the store). Counted by the store; no row is downloaded.
  void FindPosition(Difficulty diff, const std::string& accountId, std::int32_t localBest,
                    std::function<void(int)> report) const;

  // Queries the rows of `ids` all at once and, when every answer is in, loads
  // them into `screen` sorted by value, highest first, equal values in the
  // order their answers arrived. An ID without a row is left out. If any
  // query fails, nothing is loaded (a partial view would look like lost
  // friends) and the screen hears of the failure once.
  void LoadFriends(Difficulty diff, const std::vector<std::string>& ids, Handle<Screen> screen) const;

 private:
  const char* CollectionOf(Difficulty diff) const;

  LeaderboardKind<Entry> _kind;
  StoreAccess _store;
};

}  // namespace zr
