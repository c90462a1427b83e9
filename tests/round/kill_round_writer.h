#pragma once

#include <string>

namespace zr::round_test {

// One run of the crash check of the player's documents: a child process
// starts the game's services on the SQLite file at `path`, signs up a player
// when the file holds no account (a first start) or logs the stored one in,
// and then ends rounds (dailies and challenge words, won and lost) through
// the shared round end, reporting each whose writes the store took. It is
// killed with SIGKILL `extraMicros` after the `roundsBeforeKill`-th report;
// 0 rounds kills it during its start. Then the file is checked as the next
// start of the game would find it.
//
// Rounds pay the game's coins with no bonus, and a challenge word is solved
// at the first guess or missed after six, so the coins an account must hold
// follow from its records alone.
//
// Call it while this process has no connection to the file open: SQLite
// connections must never cross a fork.
struct RoundKillResult {
  bool integrityOk = false;
  int accounts = 0;
  int roundsAcknowledged = 0;  // reported by the child before it died
  int incompleteAccounts = 0;  // an account without all nine other documents
  int coinsDisagree = 0;       // accounts whose coins are not what their records paid
  int rowsDisagree = 0;        // accounts with a leaderboard row unlike its record
  int roundsStored = 0;        // rounds the records of the file's account hold
  std::string detail;          // the first disagreement, for the log
  std::string error;           // a failure of the harness itself, empty when none

  bool Agrees() const { return integrityOk && incompleteAccounts + coinsDisagree + rowsDisagree == 0; }
};

RoundKillResult RunKilledRounds(const std::string& path, int roundsBeforeKill, int extraMicros, unsigned seed);

}  // namespace zr::round_test
