/*
 * Turns calls about the player's leaderboard rows into LeaderboardTable operations, adding the
 * account ID and, for repairs and ranks, the local best. SetupEntries, UpdatePlayerValue and
 * RepairPlayerRows end in writes, while the Get methods end on a screen. GetTop20 and
 * GetFriendsLeaderboard store that screen in _screen, so one of them has to run before
 * GetGlobalLeaderboardPosition has anywhere to report.
 */
#include "leaderboards/leaderboard_utility.h"

#include <cassert>

#include "accounts/account_utility.h"
#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "platform/engine/game_object.h"
#include "records/player_services.h"

namespace zr {

template <class Entry>
LeaderboardUtility<Entry>::LeaderboardUtility(const LeaderboardKind<Entry>& kind)
    : _kind(kind), _table(kind, &ServiceStore) {}

template <class Entry>
void LeaderboardUtility<Entry>::SetupEntries() {
  assert(AccountUtility::Instance != nullptr && "SetupEntries needs the AccountUtility of the new account.");
  // NewRow relies on the account instance, so a build without asserts has to leave here.
  if (AccountUtility::Instance == nullptr) return;
  _table.SetRows(PlayerAccountID(), NewRow());
}

template <class Entry>
void LeaderboardUtility<Entry>::UpdatePlayerValue(std::int32_t value, Difficulty diff) {
  _table.UpdateValue(PlayerAccountID(), value, diff);
}

template <class Entry>
void LeaderboardUtility<Entry>::RepairPlayerRows() {
  for (Difficulty diff : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
    const std::optional<std::int32_t> loadedBest = LocalBest(diff);
    assert(loadedBest && "The rows are repaired from the local record.");
    if (!loadedBest) return;
    // The row is built when the stored one arrives, not now, because the best may rise in between:
    // loaded as 5 and raised to 6 while the read runs, it is written as 6. The handle makes a late
    // answer harmless once the service is gone.
    _table.RepairRow(PlayerAccountID(), diff, *loadedBest,
                     [self = MakeHandle(*this), diff, value = _kind.value]() -> std::optional<Entry> {
                       const LeaderboardUtility* service = self.Get();
                       if (service == nullptr || AccountUtility::Instance == nullptr) return std::nullopt;
                       const std::optional<std::int32_t> best = service->LocalBest(diff);
                       if (!best) return std::nullopt;
                       Entry row = service->NewRow();
                       row.*value = *best;
                       return row;
                     });
  }
}

template <class Entry>
void LeaderboardUtility<Entry>::GetTop20(Difficulty diff, Handle<Screen> lbController) {
  _screen = lbController;
  _table.LoadTop20(diff, lbController);
}

template <class Entry>
void LeaderboardUtility<Entry>::GetGlobalLeaderboardPosition(Difficulty diff) {
  const std::optional<std::int32_t> best = LocalBest(diff);
  if (!best) return;
  _table.FindPosition(diff, PlayerAccountID(), *best, [self = MakeHandle(*this), diff](int position) {
    LeaderboardUtility* service = self.Get();
    if (service == nullptr) return;
    // _screen is read only now, so a screen remembered after the request gets the answer.
    if (Screen* screen = service->_screen.Get()) screen->UpdatePlayerEntry(position, diff);
  });
}

template <class Entry>
void LeaderboardUtility<Entry>::GetFriendsLeaderboard(Difficulty diff, Handle<Screen> lbController) {
  _screen = lbController;
  _table.LoadFriends(diff, FriendsViewIDs(), lbController);
}

// The member definitions are visible only in this source file, so another entry type needs its own
// instantiation here to link.
template class LeaderboardUtility<DailyLeaderboardEntry>;
template class LeaderboardUtility<ChallengeLeaderboardEntry>;

}  // namespace zr
