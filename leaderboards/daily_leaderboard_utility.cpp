#include "leaderboards/daily_leaderboard_utility.h"

#include <cassert>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/engine/game_object.h"
#include "records/dailies_utility.h"
#include "records/player_services.h"

namespace zr {

namespace {

constexpr LeaderboardKind<DailyLeaderboardEntry> kDailyBoards{
    {"EasyDailyLeaderboard", "MediumDailyLeaderboard", "HardDailyLeaderboard"},
    "BestStreak",
    &DailyLeaderboardEntry::BestStreak};

}  // namespace

DailyLeaderboardUtility::DailyLeaderboardUtility() : _table(kDailyBoards, &ServiceStore) {}

void DailyLeaderboardUtility::Awake() { Instance = this; }

void DailyLeaderboardUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

DailyLeaderboardEntry DailyLeaderboardUtility::NewRow() const {
  DailyLeaderboardEntry row;
  row.DisplayName = AccountUtility::Instance->GetDisplayName();
  return row;
}

void DailyLeaderboardUtility::SetupEntries() {
  assert(AccountUtility::Instance != nullptr && "SetupEntries needs the AccountUtility of the new account.");
  if (AccountUtility::Instance == nullptr) return;
  _table.SetRows(PlayerAccountID(), NewRow());
}

void DailyLeaderboardUtility::UpdatePlayerDailyEntryByDifficulty(std::int32_t bestStreak, Difficulty diff) {
  _table.UpdateValue(PlayerAccountID(), bestStreak, diff);
}

void DailyLeaderboardUtility::RepairPlayerRows() {
  assert(DailiesUtility::Instance != nullptr && "The rows are repaired from DailiesUtility's record.");
  if (DailiesUtility::Instance == nullptr) return;
  for (Difficulty diff : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
    const std::int32_t loadedBest = DailiesUtility::Instance->GetDailyGroupByDifficulty(diff)->BestStreak;
    _table.RepairRow(
        PlayerAccountID(), diff, loadedBest,
        [self = MakeHandle(*this), diff]() -> std::optional<DailyLeaderboardEntry> {
          const DailyLeaderboardUtility* service = self.Get();
          if (service == nullptr || AccountUtility::Instance == nullptr || DailiesUtility::Instance == nullptr) {
            return std::nullopt;
          }
          DailyLeaderboardEntry row = service->NewRow();
          row.BestStreak = DailiesUtility::Instance->GetDailyGroupByDifficulty(diff)->BestStreak;
          return row;
        });
  }
}

void DailyLeaderboardUtility::GetTop20(Difficulty diff, Handle<DailyLeaderboardScreen> lbController) {
  _dailyLeaderboard = lbController;
  _table.LoadTop20(diff, lbController);
}

void DailyLeaderboardUtility::GetGlobalLeaderboardPosition(Difficulty diff) {
  assert(DailiesUtility::Instance != nullptr && "The global position needs DailiesUtility for the local best.");
  if (DailiesUtility::Instance == nullptr) return;
  const DailyGroup* group = DailiesUtility::Instance->GetDailyGroupByDifficulty(diff);
  if (group == nullptr) return;
  _table.FindPosition(diff, PlayerAccountID(), group->BestStreak,
                      [self = MakeHandle(*this), diff](int position) {
                        DailyLeaderboardUtility* service = self.Get();
                        if (service == nullptr) return;
                        if (DailyLeaderboardScreen* screen = service->_dailyLeaderboard.Get()) {
                          screen->UpdatePlayerEntry(position, diff);
                        }
                      });
}

void DailyLeaderboardUtility::GetFriendsLeaderboard(Difficulty diff, Handle<DailyLeaderboardScreen> lbController) {
  _dailyLeaderboard = lbController;
  _table.LoadFriends(diff, FriendsViewIDs(), lbController);
}

}  // namespace zr
