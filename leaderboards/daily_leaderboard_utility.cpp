/*
 * Gives LeaderboardUtility what is particular to dailies: the collections and ranked field, a new
 * player's row and the local best streak.
 */
#include "leaderboards/daily_leaderboard_utility.h"

#include "accounts/account_utility.h"
#include "records/dailies_utility.h"

namespace zr {

namespace {

// Listed Easy, Medium, Hard, the index order LeaderboardTable relies on.
constexpr LeaderboardKind<DailyLeaderboardEntry> kDailyBoards{
    {"EasyDailyLeaderboard", "MediumDailyLeaderboard", "HardDailyLeaderboard"},
    "BestStreak",
    &DailyLeaderboardEntry::BestStreak};

}  // namespace

DailyLeaderboardUtility::DailyLeaderboardUtility() : LeaderboardUtility(kDailyBoards) {}

void DailyLeaderboardUtility::Awake() { Instance = this; }

void DailyLeaderboardUtility::OnDestroy() {
  // A later instance may already have replaced this one and must stay.
  if (Instance == this) Instance = nullptr;
}

DailyLeaderboardEntry DailyLeaderboardUtility::NewRow() const {
  DailyLeaderboardEntry row;
  row.DisplayName = AccountUtility::Instance->GetDisplayName();
  return row;
}

std::optional<std::int32_t> DailyLeaderboardUtility::LocalBest(Difficulty diff) const {
  const DailyGroup* group =
      DailiesUtility::Instance != nullptr ? DailiesUtility::Instance->GetDailyGroupByDifficulty(diff) : nullptr;
  // Without loaded records there is no best to compare, which differs from a best of 0.
  if (group == nullptr) return std::nullopt;
  return group->BestStreak;
}

}  // namespace zr
