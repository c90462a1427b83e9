// A write of the player's own documents that the store refuses is shown to
// the player, on whatever screen is up, and not only logged.
#include <gtest/gtest.h>

#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "menus/main_menu_controller.h"
#include "shell/loading_screen_controller.h"
#include "platform/engine/text_label.h"
#include "shell/info_container.h"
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

// The popup tells of the failure once; the tries after it that fail too
// are the header mark's to show, and it says they go on.
TEST_F(SaveFailureScenario, TriesAgainThatFailTooLeaveThePopupToTheFirstFailure) {
  const int builds = world.mainMenuBuilds;
  world.services.loading->MoveToMainMenu();
  ASSERT_TRUE(world.RunUntil([&] { return world.mainMenuBuilds > builds && world.CoverIsDown(); }));
  GameObject* scene = world.engine.Find("MainMenuScene");
  ASSERT_NE(scene, nullptr);
  InfoContainer* header = scene->GetComponent<MainMenuController>()->infoContainer.Get();
  ASSERT_NE(header, nullptr);
  GameObject* mark = header->gameObject().FindChild("unsavedMark");
  ASSERT_NE(mark, nullptr);
  // The first commit and the tries after 1, 2 and 4 s fail; the one 8 s later goes through.
  world.store->FailNextWrites(4);
  world.services.accounts->GiveCoins(10);
  world.RunFor(1);
  EXPECT_EQ(Shown(), SaveFailureNotice::kMessage);
  ASSERT_TRUE(mark->IsActiveInHierarchy());
  EXPECT_EQ(mark->GetComponentInChildren<TextLabel>()->Text(), InfoContainer::kRetrying);
  world.RunFor(SaveFailureNotice::kSeconds + 1);
  EXPECT_EQ(Shown(), "");
  world.RunFor(1.5);  // past the third try again, 7 s after the first failure
  EXPECT_EQ(Shown(), "") << "a try again that failed brought the popup back";
  EXPECT_TRUE(mark->IsActiveInHierarchy());
  world.RunFor(8);
  EXPECT_FALSE(mark->IsActiveInHierarchy()) << "the coins are stored";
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
