// Kills the game again and again while it signs a player up, logs in and ends
// rounds, and checks after each kill that the player's documents agree: every
// account has all of them, its coins are what its records paid, and its
// leaderboard rows hold its records' bests. The long run is
// tools/store_kill_soak.sh.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/round/kill_round_writer.h"

namespace zr::round_test {
namespace {

TEST(KilledRoundsTest, RoundEndsAndFirstStartsCutShortLeaveDocumentsThatAgree) {
  const auto folder = std::filesystem::temp_directory_path() / ("zirurize-killed-rounds-" + std::to_string(::getpid()));
  std::mt19937 draw(20240601);
  int acknowledged = 0;
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run % 4 == 0) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      acknowledged = 0;
    }
    // Every other run is killed while it starts: signing up or logging in.
    const int rounds = run % 2 == 0 ? 0 : 1 + static_cast<int>(draw() % 12);
    RoundKillResult result =
        RunKilledRounds((folder / "documents.db").string(), rounds, static_cast<int>(draw() % 2000), draw());
    ASSERT_EQ(result.error, "");
    acknowledged += result.roundsAcknowledged;
    EXPECT_TRUE(result.Agrees()) << result.detail;
    EXPECT_GE(result.roundsStored, acknowledged) << "a round the store took is gone";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zr::round_test
