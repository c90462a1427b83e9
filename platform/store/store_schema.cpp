/*
 * Fills a fresh StoreSchema with the game's literal collection names and field paths.
 */
#include "platform/store/store_schema.h"

namespace zr {

StoreSchema GameStoreSchema() {
  StoreSchema schema;
  schema.equalityPaths = {"Auth.FacebookID", "Auth.AppleID", "Auth.PlayGamesID"};
  schema.rankedPaths = {"BestStreak", "HighestScore"};
  schema.accountCollection = "AccountInfo";
  schema.instantPaths = {"CreatedTime", "LastLoginTime"};
  schema.lengthPaths = {"UnlockedThemes"};
  schema.searchedFields = {{"AccountInfo", "DisplayName"}};
  // Three difficulties with two boards each give six entries, from {"EasyDailyLeaderboard",
  // "BestStreak"} to {"HardChallengeLeaderboard", "HighestScore"}.
  for (const char* difficulty : {"Easy", "Medium", "Hard"}) {
    schema.countedFields.push_back({std::string(difficulty) + "DailyLeaderboard", "BestStreak"});
    schema.countedFields.push_back({std::string(difficulty) + "ChallengeLeaderboard", "HighestScore"});
  }
  return schema;
}

}  // namespace zr
