// Kills a writing game process again and again and reports what the runs
// left behind. Usage: store_kill_soak [runs]
//
// 1. A process writing documents in a loop: how many runs left a file that
//    fails PRAGMA integrity_check or lost an acknowledged write.
// 2. The game itself, killed while it signs a player up, logs in or ends
//    rounds: how many runs left records that disagree (an account without all
//    its documents, coins unlike what its records paid, a leaderboard row
//    unlike its record's best) or lost a round the store had taken.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/platform/store/kill_writer.h"
#include "tests/round/kill_round_writer.h"

namespace {

// Returns the failed runs.
int SoakWriter(int runs, const std::filesystem::path& folder) {
  int damaged = 0, lost = 0, broken = 0;
  long acknowledged = 0;
  for (int run = 0; run < runs; ++run) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int killAfter = 1 + std::rand() % 400;
    zr::store_test::KillRunResult result = zr::store_test::RunKilledWriter((folder / "documents.db").string(), killAfter);
    acknowledged += result.acknowledged;
    if (!result.error.empty()) {
      ++broken;
      std::printf("writer run %d: %s\n", run, result.error.c_str());
      continue;
    }
    if (!result.integrityOk || !result.countsAgree) {
      ++damaged;
      std::printf("writer run %d: integrity %s, counts %s\n", run, result.integrityOk ? "ok" : "FAILED",
                  result.countsAgree ? "agree" : "DISAGREE");
    }
    if (result.lost > 0) {
      ++lost;
      std::printf("writer run %d: lost %d of %d acknowledged writes\n", run, result.lost, result.acknowledged);
    }
  }
  std::printf(
      "writer: %d runs, %ld acknowledged writes: %d failed integrity_check or counts, %d lost an acknowledged "
      "write, %d harness errors\n",
      runs, acknowledged, damaged, lost, broken);
  return damaged + lost + broken;
}

// Returns the failed runs. A third of the runs start on a fresh file (a first
// start), the others go on with the file the last run left (a login); a
// quarter are killed while starting, the others after 1 to 40 round ends.
int SoakRounds(int runs, const std::filesystem::path& folder) {
  std::mt19937 draw(static_cast<unsigned>(::getpid()));
  int disagree = 0, incomplete = 0, coins = 0, rows = 0, lost = 0, damaged = 0, broken = 0;
  int firstStarts = 0, killedStarting = 0;
  long rounds = 0;
  int acknowledgedOnFile = 0;
  for (int run = 0; run < runs; ++run) {
    if (run == 0 || draw() % 3 == 0 || acknowledgedOnFile > 300) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      acknowledgedOnFile = 0;
      ++firstStarts;
    }
    const int roundsBeforeKill = draw() % 4 == 0 ? 0 : 1 + static_cast<int>(draw() % 40);
    killedStarting += roundsBeforeKill == 0;
    zr::round_test::RoundKillResult result = zr::round_test::RunKilledRounds(
        (folder / "documents.db").string(), roundsBeforeKill, static_cast<int>(draw() % 3000), draw());
    if (!result.error.empty()) {
      ++broken;
      std::printf("rounds run %d: %s\n", run, result.error.c_str());
      continue;
    }
    rounds += result.roundsAcknowledged;
    acknowledgedOnFile += result.roundsAcknowledged;
    damaged += !result.integrityOk;
    incomplete += result.incompleteAccounts > 0;
    coins += result.coinsDisagree > 0;
    rows += result.rowsDisagree > 0;
    const bool lostRounds = result.roundsStored < acknowledgedOnFile;
    lost += lostRounds;
    if (!result.Agrees() || lostRounds) {
      ++disagree;
      std::printf("rounds run %d: %s%s\n", run, result.detail.c_str(),
                  lostRounds ? " (a round the store took is gone)" : "");
    }
  }
  std::printf(
      "rounds: %d runs (%d first starts, %d killed while starting), %ld round ends acknowledged: %d runs with "
      "records that disagree (%d accounts missing documents, %d coins vs entries, %d leaderboard rows vs "
      "records, %d lost rounds, %d failed integrity_check), %d harness errors\n",
      runs, firstStarts, killedStarting, rounds, disagree, incomplete, coins, rows, lost, damaged, broken);
  return disagree + broken;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  auto folder = std::filesystem::temp_directory_path() / ("zr_store_soak_" + std::to_string(::getpid()));
  std::srand(static_cast<unsigned>(::getpid()));
  int failed = SoakWriter(runs, folder);
  failed += SoakRounds(runs, folder);
  std::filesystem::remove_all(folder);
  return failed == 0 ? 0 : 1;
}
