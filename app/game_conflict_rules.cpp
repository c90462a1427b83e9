/*
 * Pairs collection names with merge rules: three fixed entries, then one for each leaderboard.
 */
#include "app/game_conflict_rules.h"

#include "accounts/account_collections.h"
#include "accounts/account_conflict_rule.h"
#include "leaderboards/leaderboard_conflict_rules.h"
#include "records/record_conflict_rules.h"

namespace zr {

std::vector<std::pair<std::string, ConflictRule>> GameConflictRules() {
  std::vector<std::pair<std::string, ConflictRule>> rules{
      {"DailyInfos", DailiesConflictRule()},
      {"ChallengeInfos", ChallengesConflictRule()},
      {std::string(AccountCollections::kAccountInfo), AccountConflictRule()},
  };
  for (std::string_view board : AccountCollections::kLeaderboards) {
    // The name alone decides, case-sensitively: a board without "Daily" in it gets the challenge
    // rule, so a new board's name matters here.
    bool daily = board.find("Daily") != std::string_view::npos;
    rules.emplace_back(std::string(board), daily ? DailyRowConflictRule() : ChallengeRowConflictRule());
  }
  return rules;
}

}  // namespace zr
