#include "leaderboards/challenge_leaderboard_utility.h"

#include <cassert>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/engine/game_object.h"
#include "records/challenges_utility.h"
#include "records/player_services.h"

namespace zr {

namespace {

constexpr LeaderboardKind<ChallengeLeaderboardEntry> kChallengeBoards{
    {"EasyChallengeLeaderboard", "MediumChallengeLeaderboard", "HardChallengeLeaderboard"},
    "HighestScore",
    &ChallengeLeaderboardEntry::HighestScore};

}  // namespace

ChallengeLeaderboardUtility::ChallengeLeaderboardUtility() : _table(kChallengeBoards, &ServiceStore) {}

void ChallengeLeaderboardUtility::Awake() { Instance = this; }

void ChallengeLeaderboardUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

ChallengeLeaderboardEntry ChallengeLeaderboardUtility::NewRow() const {
  // Unlike the daily rows, these carry the equipped theme from the start.
  const AccountInfo& account = AccountUtility::Instance->CurrentAccountInfo();
  ChallengeLeaderboardEntry row;
  row.DisplayName = account.DisplayName;
  row.ThemeID = account.CurrentTheme;
  return row;
}

void ChallengeLeaderboardUtility::SetupEntries() {
  assert(AccountUtility::Instance != nullptr && "SetupEntries needs the AccountUtility of the new account.");
  if (AccountUtility::Instance == nullptr) return;
  _table.SetRows(PlayerAccountID(), NewRow());
}

void ChallengeLeaderboardUtility::UpdatePlayerChallengeLeaderboardEntry(std::int32_t highestScore, Difficulty diff) {
  _table.UpdateValue(PlayerAccountID(), highestScore, diff);
}

void ChallengeLeaderboardUtility::RepairPlayerRows() {
  assert(ChallengesUtility::Instance != nullptr && "The rows are repaired from ChallengesUtility's record.");
  if (ChallengesUtility::Instance == nullptr) return;
  for (Difficulty diff : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
    const std::int32_t loadedBest = ChallengesUtility::Instance->GetChallengeGroupByDiff(diff)->BestScore;
    _table.RepairRow(
        PlayerAccountID(), diff, loadedBest,
        [self = MakeHandle(*this), diff]() -> std::optional<ChallengeLeaderboardEntry> {
          const ChallengeLeaderboardUtility* service = self.Get();
          if (service == nullptr || AccountUtility::Instance == nullptr || ChallengesUtility::Instance == nullptr) {
            return std::nullopt;
          }
          ChallengeLeaderboardEntry row = service->NewRow();
          row.HighestScore = ChallengesUtility::Instance->GetChallengeGroupByDiff(diff)->BestScore;
          return row;
        });
  }
}

void ChallengeLeaderboardUtility::GetTop20(Difficulty diff, Handle<ChallengeLeaderboardScreen> lbController) {
  _leaderboardController = lbController;
  _table.LoadTop20(diff, lbController);
}

void ChallengeLeaderboardUtility::GetGlobalLeaderboardPosition(Difficulty diff) {
  assert(ChallengesUtility::Instance != nullptr && "The global position needs ChallengesUtility for the local best.");
  if (ChallengesUtility::Instance == nullptr) return;
  const ChallengeGroup* group = ChallengesUtility::Instance->GetChallengeGroupByDiff(diff);
  if (group == nullptr) return;
  _table.FindPosition(diff, PlayerAccountID(), group->BestScore,
                      [self = MakeHandle(*this), diff](int position) {
                        ChallengeLeaderboardUtility* service = self.Get();
                        if (service == nullptr) return;
                        if (ChallengeLeaderboardScreen* screen = service->_leaderboardController.Get()) {
                          screen->UpdatePlayerEntry(position, diff);
                        }
                      });
}

void ChallengeLeaderboardUtility::GetFriendsLeaderboard(Difficulty diff, Handle<ChallengeLeaderboardScreen> lbController) {
  _leaderboardController = lbController;
  _table.LoadFriends(diff, FriendsViewIDs(), lbController);
}

}  // namespace zr
