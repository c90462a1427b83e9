#pragma once

#include <string>

#include "leaderboards/challenge_leaderboard_utility.h"
#include "leaderboards/daily_leaderboard_utility.h"
#include "leaderboards/record_bests.h"
#include "records/challenges_utility.h"
#include "records/dailies_utility.h"
#include "common/preference_keys.h"
#include "tests/support/service_fixture.h"

namespace zr::testing {

// The records and leaderboard services, added to a device's service object
// beside the account services (ServiceWorld builds those).
struct RecordsServices {
  DailiesUtility* dailies = nullptr;
  ChallengesUtility* challenges = nullptr;
  DailyLeaderboardUtility* dailyBoard = nullptr;
  ChallengeLeaderboardUtility* challengeBoard = nullptr;
};

inline RecordsServices AddRecordsServices(ServiceWorld& world, ServiceDevice& device) {
  GameObject& object = *device.object;
  RecordsServices services;
  services.dailies = &object.AddComponent<DailiesUtility>(device.preferences, world.clock);
  services.challenges = &object.AddComponent<ChallengesUtility>(device.preferences);
  services.dailyBoard = &object.AddComponent<DailyLeaderboardUtility>();
  services.challengeBoard = &object.AddComponent<ChallengeLeaderboardUtility>();
  SendRecordBestsToLeaderboards(*services.dailies, *services.challenges);
  return services;
}

// A world whose first device has the records services and a signed-in
// account ID (the account record itself is not needed by the records).
class RecordsWorld {
 public:
  explicit RecordsWorld(StoreKind kind, std::string accountId = "ABCDE")
      : world(kind), device(world.Device()), services(AddRecordsServices(world, device)), id(std::move(accountId)) {
    WritePref(device.preferences, PrefKeys::AccountId, id);
    world.engine.RunFrames(1);
  }

  ServiceWorld world;
  ServiceDevice& device;
  RecordsServices services;
  std::string id;
};

}  // namespace zr::testing
