/*
 * Creates the account first and asks for the player's other documents only from its success
 * callback, so a failed account leaves none of them requested. One load callback is shared by the
 * account, the daily record and the challenge record, while failure is reported for the account
 * step alone.
 */
#include "shell/player_sign_up.h"

#include <cassert>
#include <utility>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"

namespace zr {

namespace {

void CreatePlayerDocuments(const std::function<void()>& onLoadCounted) {
  assert(DailyLeaderboardUtility::Instance && ChallengeLeaderboardUtility::Instance && FriendsListUtility::Instance &&
         DailiesUtility::Instance && ChallengesUtility::Instance && "Signing up needs every player service.");
  // With asserts compiled out, a service that is not registered is skipped; without DailiesUtility
  // or ChallengesUtility, the load it would have counted is never reported.
  if (DailyLeaderboardUtility::Instance) DailyLeaderboardUtility::Instance->SetupEntries();
  if (ChallengeLeaderboardUtility::Instance) ChallengeLeaderboardUtility::Instance->SetupEntries();
  if (FriendsListUtility::Instance) FriendsListUtility::Instance->CreateFriendsList();
  if (DailiesUtility::Instance) DailiesUtility::Instance->CreateDaily(onLoadCounted);
  if (ChallengesUtility::Instance) ChallengesUtility::Instance->CreateChallenge(onLoadCounted);
}

}  // namespace

void SignUpNewPlayer(const std::string& displayName, std::function<void()> onLoadCounted,
                     std::function<void()> onFailed) {
  assert(AccountUtility::Instance != nullptr && "Signing up needs AccountUtility.");
  if (AccountUtility::Instance == nullptr) {
    // Here the failure is reported before SignUpNewPlayer returns, so the caller must be ready for
    // it by then.
    if (onFailed) onFailed();
    return;
  }
  AccountUtility::Instance->CreateAccount(
      displayName,
      [onLoadCounted = std::move(onLoadCounted)] {
        // The account's load counts before the document calls start, and each of those gets its
        // own copy of the callback.
        if (onLoadCounted) onLoadCounted();
        CreatePlayerDocuments(onLoadCounted);
      },
      std::move(onFailed));
}

}  // namespace zr
