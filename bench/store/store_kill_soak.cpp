// Kills a writing game process again and again and reports how many runs left
// a damaged file or lost an acknowledged write. Usage: store_kill_soak [runs]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/store/kill_writer.h"

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  auto folder = std::filesystem::temp_directory_path() / ("zr_store_soak_" + std::to_string(::getpid()));
  int damaged = 0, lost = 0, broken = 0;
  long acknowledged = 0;
  std::srand(static_cast<unsigned>(::getpid()));
  for (int run = 0; run < runs; ++run) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int killAfter = 1 + std::rand() % 400;
    zr::store_test::KillRunResult result = zr::store_test::RunKilledWriter((folder / "documents.db").string(), killAfter);
    acknowledged += result.acknowledged;
    if (!result.error.empty()) {
      ++broken;
      std::printf("run %d: %s\n", run, result.error.c_str());
      continue;
    }
    if (!result.integrityOk || !result.countsAgree) {
      ++damaged;
      std::printf("run %d: integrity %s, counts %s\n", run, result.integrityOk ? "ok" : "FAILED",
                  result.countsAgree ? "agree" : "DISAGREE");
    }
    if (result.lost > 0) {
      ++lost;
      std::printf("run %d: lost %d of %d acknowledged writes\n", run, result.lost, result.acknowledged);
    }
  }
  std::filesystem::remove_all(folder);
  std::printf("%d runs, %ld acknowledged writes: %d failed integrity_check or counts, %d lost an acknowledged write, "
              "%d harness errors\n",
              runs, acknowledged, damaged, lost, broken);
  return damaged + lost + broken == 0 ? 0 : 1;
}
