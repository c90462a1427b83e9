#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zr::store_bench {

// A SQLite store file holding one leaderboard-like collection, built once.
struct LeaderboardFile {
  std::string path;
  std::string collection;  // "HardChallengeLeaderboard"
  std::string field;       // "HighestScore"
  int rows = 0;
  std::vector<std::string> ids;  // every row's ID, in insertion order
  std::string topPlayer;         // a player in the top 20
  std::int64_t topValue = 0;
  std::string commonPlayer;      // a player holding the most common value
  std::int64_t commonValue = 0;
  std::int64_t commonCount = 0;  // rows holding it
  double buildSeconds = 0;
};

// Builds (or returns the already built) file with `rows` rows in a temp folder.
const LeaderboardFile& Leaderboard(int rows);

// Removes the files built so far, with their folder.
void RemoveBuiltLeaderboards();

}  // namespace zr::store_bench
