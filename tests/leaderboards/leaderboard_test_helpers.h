#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leaderboards/leaderboard_screen.h"
#include "platform/engine/game_object.h"
#include "tests/support/records_services.h"

namespace zr::testing {

// What a leaderboard screen was told, kept outside the screen so that it can
// be read after the screen is destroyed.
template <class Entry>
struct ScreenLog {
  struct Load {
    std::vector<Entry> rows;
    Difficulty diff;
  };
  struct Position {
    int position;
    Difficulty diff;
    friend bool operator==(const Position&, const Position&) = default;
  };
  std::vector<Load> loads;
  std::vector<Position> positions;
};

// The recording double of a leaderboard screen: a component, as the real
// controllers are, so the service holds a handle to it.
template <class Entry>
class RecordingScreen : public Component, public LeaderboardScreen<Entry> {
 public:
  explicit RecordingScreen(ScreenLog<Entry>& log) : _log(log) {}

  void LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff) override { _log.loads.push_back({rows, diff}); }
  void UpdatePlayerEntry(int position, Difficulty diff) override { _log.positions.push_back({position, diff}); }

 private:
  ScreenLog<Entry>& _log;
};

// The twin boards, so one test body checks both.
template <class Entry>
struct Board;

template <>
struct Board<DailyLeaderboardEntry> {
  static constexpr const char* kName = "Daily";
  static constexpr std::array<const char*, 3> kCollections{"EasyDailyLeaderboard", "MediumDailyLeaderboard",
                                                          "HardDailyLeaderboard"};
  static constexpr const char* kField = "BestStreak";
  static std::int32_t Value(const DailyLeaderboardEntry& row) { return row.BestStreak; }
  static DailyLeaderboardUtility& Service(RecordsServices& services) { return *services.dailyBoard; }

  // Makes `best` the local best streak at `diff` by loading a record that holds it.
  static void SetLocalBest(RecordsWorld& records, Difficulty diff, std::int32_t best) {
    DailiesInfo info;
    GroupOf(info, diff)->BestStreak = best;
    records.world.Write("DailyInfos", records.id, ToMap(info));
    CallCounter grabbed;
    records.services.dailies->GrabPlayerDaily(grabbed.Action(), {});
    EXPECT_TRUE(records.world.RunUntil([&] { return grabbed.calls == 1; }));
  }
};

template <>
struct Board<ChallengeLeaderboardEntry> {
  static constexpr const char* kName = "Challenge";
  static constexpr std::array<const char*, 3> kCollections{"EasyChallengeLeaderboard", "MediumChallengeLeaderboard",
                                                          "HardChallengeLeaderboard"};
  static constexpr const char* kField = "HighestScore";
  static std::int32_t Value(const ChallengeLeaderboardEntry& row) { return row.HighestScore; }
  static ChallengeLeaderboardUtility& Service(RecordsServices& services) { return *services.challengeBoard; }

  static void SetLocalBest(RecordsWorld& records, Difficulty diff, std::int32_t best) {
    ChallengesInfo info;
    GroupOf(info, diff)->BestScore = best;
    records.world.Write("ChallengeInfos", records.id, ToMap(info));
    CallCounter grabbed;
    records.services.challenges->GrabPlayerChallenges(grabbed.Action(), {});
    EXPECT_TRUE(records.world.RunUntil([&] { return grabbed.calls == 1; }));
  }
};

enum class BoardKind { Daily, Challenge };

inline const char* BoardName(BoardKind kind) { return kind == BoardKind::Daily ? "Daily" : "Challenge"; }
inline void PrintTo(BoardKind kind, std::ostream* os) { *os << BoardName(kind); }

// A row as the store holds it: display name, value, theme.
struct StoredRow {
  std::string id;
  std::int64_t value;
};

template <class Entry>
void WriteRows(ServiceWorld& world, Difficulty diff, const std::vector<StoredRow>& rows) {
  const char* collection = Board<Entry>::kCollections[static_cast<std::size_t>(diff)];
  for (const StoredRow& row : rows) {
    world.Write(collection, row.id,
                ValueMap{{"DisplayName", Value("Player " + row.id)}, {Board<Entry>::kField, Value(row.value)},
                         {"ThemeID", Value(2)}});
  }
}

// A screen in the scene, logging into `log`.
template <class Entry>
RecordingScreen<Entry>& AddScreen(ServiceWorld& world, ScreenLog<Entry>& log) {
  return world.engine.CreateObject("Leaderboard screen").AddComponent<RecordingScreen<Entry>>(log);
}

}  // namespace zr::testing
