#pragma once

#include <cstdint>
#include <string>

namespace zr::store_test {

// One run of the crash check: a child process opens the SQLite store at
// `path` and writes documents in a loop (sets, batches and transactions),
// reporting each acknowledged document ID through a pipe; after
// `acknowledgementsBeforeKill` acknowledgements it is killed with SIGKILL.
// Then the file is checked as the next start of the game would find it.
// Call it while this process has no connection to the file open: SQLite
// connections must never cross a fork.
struct KillRunResult {
  bool integrityOk = false;   // PRAGMA integrity_check said "ok"
  bool countsAgree = false;   // the kept rank counts match the rows
  int acknowledged = 0;       // IDs the child reported before it died
  int lost = 0;               // acknowledged IDs missing or not as written
  std::string error;          // a failure of the harness itself, empty when none
};

KillRunResult RunKilledWriter(const std::string& path, int acknowledgementsBeforeKill);

}  // namespace zr::store_test
