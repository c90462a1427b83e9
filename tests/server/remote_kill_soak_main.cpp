// remote_kill_soak [cycles] [seed]: the remote store's crash check, with its figures.
#include <cstdlib>
#include <iostream>

#include "remote_kill_soak.h"

// Reads the two optional arguments, runs the soak with progress on standard output, prints the
// figures and turns them into an exit status that a script can test.
int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, so such an argument means no cycles.
  int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
  std::cout << "Remote store kill soak: " << cycles << " cycles (writer killed each cycle, server killed in about "
            << "one of four)" << std::endl;
  zr::server_test::RemoteSoakFigures figures = zr::server_test::RunRemoteKillSoak(cycles, seed, &std::cout);
  std::cout << "cycles run:                       " << figures.cycles << "\n"
            << "writes acknowledged:              " << figures.acknowledged << "\n"
            << "server kills:                     " << figures.serverKills << "\n"
            << "acknowledged writes missing:      " << figures.missing << "  (goal 0)\n"
            << "writes applied more than once:    " << figures.duplicated << "  (goal 0)\n"
            << "cycles whose queue did not empty: " << figures.unsent << "  (goal 0)\n"
            << "harness errors:                   " << figures.harnessErrors << "\n"
            << "time:                             " << figures.seconds << " s" << std::endl;
  // Harness errors fail the run too, because a cycle that could not be carried out proves nothing
  // about the store. The counts of server kills and acknowledged writes are information and do not
  // affect the result.
  bool clean = figures.missing == 0 && figures.duplicated == 0 && figures.unsent == 0 && figures.harnessErrors == 0;
  return clean ? 0 : 1;
}
