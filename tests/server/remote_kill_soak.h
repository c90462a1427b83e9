#pragma once

#include <ostream>

namespace zr::server_test {

// The crash check of the remote store against a live server: each cycle a
// child process writes through a RemoteDocumentStore (new documents, and
// updates of one counter) and is killed with SIGKILL at a random moment,
// the server too at random (and started again); then this process opens the
// same device file, sends what is queued and checks the database. Every write
// the child saw acknowledged must be there, and every write that arrived
// must have arrived once: a new document at version 1, the counter at one
// version per update it holds.
struct RemoteSoakFigures {
  int cycles = 0;
  int acknowledged = 0;  // writes the children saw acknowledged
  int missing = 0;       // acknowledged but not in the database after the queue was sent
  int duplicated = 0;    // applied more than once
  int unsent = 0;        // cycles whose queue did not empty within the bound
  int serverKills = 0;
  int harnessErrors = 0;  // a failure of the check itself (fork, pipe, start-up)
  double seconds = 0;
};

RemoteSoakFigures RunRemoteKillSoak(int cycles, unsigned seed, std::ostream* progress = nullptr);

}  // namespace zr::server_test
