/*
 * Gives LeaderboardUtility what is particular to challenges: the collections and ranked field, a
 * new player's row and the local best score.
 */
#include "leaderboards/challenge_leaderboard_utility.h"

#include "accounts/account_utility.h"
#include "records/challenges_utility.h"

namespace zr {

namespace {

// The order is Easy, Medium, Hard: LeaderboardTable picks a collection by its index.
constexpr LeaderboardKind<ChallengeLeaderboardEntry> kChallengeBoards{
    {"EasyChallengeLeaderboard", "MediumChallengeLeaderboard", "HardChallengeLeaderboard"},
    "HighestScore",
    &ChallengeLeaderboardEntry::HighestScore};

}  // namespace

ChallengeLeaderboardUtility::ChallengeLeaderboardUtility() : LeaderboardUtility(kChallengeBoards) {}

void ChallengeLeaderboardUtility::Awake() { Instance = this; }

void ChallengeLeaderboardUtility::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a newer instance that has taken over
  // stays reachable.
  if (Instance == this) Instance = nullptr;
}

ChallengeLeaderboardEntry ChallengeLeaderboardUtility::NewRow() const {
  // Unlike the daily rows, these carry the equipped theme from the start.
  const AccountInfo& account = AccountUtility::Instance->CurrentAccountInfo();
  // HighestScore keeps its default 0.
  ChallengeLeaderboardEntry row;
  row.DisplayName = account.DisplayName;
  row.ThemeID = account.CurrentTheme;
  return row;
}

std::optional<std::int32_t> ChallengeLeaderboardUtility::LocalBest(Difficulty diff) const {
  const ChallengeGroup* group =
      ChallengesUtility::Instance != nullptr ? ChallengesUtility::Instance->GetChallengeGroupByDiff(diff) : nullptr;
  // No value means the best is unknown, which a 0 would hide.
  if (group == nullptr) return std::nullopt;
  return group->BestScore;
}

}  // namespace zr
