// A write of the player's own documents that the store refuses is shown to
// the player, on whatever screen is up, and not only logged.
#include <gtest/gtest.h>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "platform/engine/text_label.h"
#include "shell/save_failure_notice.h"
#include "tests/scenarios/scenario_world.h"

namespace zr::testing {
namespace {

class SaveFailureScenario : public ::testing::Test {
 protected:
  // The popup's text once it has slid in; empty while it is away.
  std::string Shown() {
    GameObject* banner = world.engine.Find("SaveFailureNotice/ErrorPopup");
    if (banner == nullptr || banner->rectTransform().Position().y < -1000) return "";
    return world.engine.Find("SaveFailureNotice/ErrorPopup/label")->GetComponent<TextLabel>()->Text();
  }

  ScenarioWorld world;
};

TEST_F(SaveFailureScenario, ARefusedWriteOfThePlayersAccountIsShownOnTheBoard) {
  world.OpenDaily(Difficulty::Medium);
  world.RunFor(1);
  EXPECT_EQ(Shown(), "");
  world.store->FailNextWrites(1);
  world.services.accounts->GiveCoins(10);  // written back whole, not awaited
  world.RunFor(1);
  EXPECT_EQ(Shown(), SaveFailureNotice::kMessage);
  world.RunFor(SaveFailureNotice::kSeconds + 1);
  EXPECT_EQ(Shown(), "") << "it leaves after its time";
}

TEST_F(SaveFailureScenario, AFailedWriteOfAnotherPlayersDocumentIsNotThePlayersToSee) {
  // Through the store the services use, as a friend request would.
  world.store->FailNextWrites(1);
  bool failed = false;
  world.services.cloud->db.Set("FriendsList", "OTHER", {},
                               [&](StoreStatus status) { failed = status == StoreStatus::Failed; });
  world.RunFor(1);
  ASSERT_TRUE(failed);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace zr::testing
