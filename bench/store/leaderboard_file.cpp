/*
 * Builds a SQLite file of generated player scores, once per row count, and picks the players whose
 * positions are measured. Leaderboard opens the store with an empty schema to create the tables,
 * Fill loads the rows over a raw connection, a second open with the game's schema adds indexes and
 * counts, and PickPlayers queries the result. Each step relies on the one before it, and the
 * finished description stays cached until the process exits.
 */
#include "leaderboard_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_document_store.h"
#include "bench/scattered_ids.h"
#include "platform/store/sqlite_sql.h"
#include "platform/store/value_json.h"

namespace zr::store_bench {
namespace {

// Scores fall off like real best scores: most players hold 0, few hold much.
std::int64_t ScoreOf(std::uint64_t i) {
  // Scatters neighbouring indexes. The same index gives the same score each time, which lets
  // PickPlayers recompute scores instead of storing them.
  std::uint64_t mixed = (i + 1) * 0x9E3779B97F4A7C15ull;
  mixed ^= mixed >> 29;
  // Stays strictly between 0 and 1, so the logarithm is finite and no score is negative.
  double unit = static_cast<double>(mixed % 1'000'000 + 1) / 1'000'001.0;
  // A unit above about 0.779 gives 0, which is some 22% of the rows; a unit of 0.01 gives
  // floor(18.42) = 18.
  return static_cast<std::int64_t>(std::floor(-std::log(unit) * 4.0));
}

// Opening the store prepares the file for `schema`: with an empty one, just the
// tables; with the game's, the indexes (built by sorting the rows already
// there) and the counts (one pass over them). Loading between the two is much
// faster than keeping indexes and counts up to date row by row.
void OpenWith(const std::string& path, StoreSchema schema) {
  MainThreadQueue queue;
  SqliteStoreOptions options;
  options.path = path;
  options.schema = std::move(schema);
  // The opened store is a temporary, destroyed right after the comparison and before the queue;
  // only its effect on the file is wanted.
  if (SqliteDocumentStore::Open(queue, options) == nullptr) std::fprintf(stderr, "cannot open %s\n", path.c_str());
}

void Fill(LeaderboardFile& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA cache_size=-1000000", nullptr, nullptr, nullptr);  // 1 GB, for the random IDs
  // One transaction for all rows; otherwise each insert would be a commit of its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  std::string_view sql = sqlite_sql::WriteDocumentSql();
  sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &insert, nullptr);
  std::map<std::int64_t, std::int64_t> counts;
  for (int i = 0; i < file.rows; ++i) {
    std::string id = bench::ScatteredAccountId(static_cast<std::uint64_t>(i));
    std::int64_t score = ScoreOf(static_cast<std::uint64_t>(i));
    ++counts[score];
    std::string json =
        *EncodeDocumentJson({{"DisplayName", "Player " + id}, {file.field, score}, {"ThemeID", 1 + i % 12}});
    // The collection outlives the statement and needs no copy; the ID and the JSON end with each
    // pass, so SQLite copies them.
    sqlite3_bind_text(insert, 1, file.collection.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, json.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    file.ids.push_back(std::move(id));
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Needs at least one row. On a tie the lowest score wins, as the map is sorted and max_element
  // keeps the first.
  auto common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  file.commonValue = common->first;
  file.commonCount = common->second;
}

// The 10th of the top 20, and the middle one of the most common value's rows.
void PickPlayers(LeaderboardFile& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.path.c_str(), &db);
  sqlite3_stmt* top = nullptr;
  std::string sql = sqlite_sql::TopDescendingSql(file.field);
  sqlite3_prepare_v2(db, sql.c_str(), -1, &top, nullptr);
  sqlite3_bind_text(top, 1, file.collection.c_str(), -1, SQLITE_STATIC);
  // With a limit of 10, each row read overwrites topPlayer, so the 10th stays.
  sqlite3_bind_int64(top, 2, 10);
  while (sqlite3_step(top) == SQLITE_ROW) file.topPlayer = reinterpret_cast<const char*>(sqlite3_column_text(top, 0));
  sqlite3_finalize(top);
  sqlite3_close(db);
  for (int i = 0; i < file.rows; ++i) {
    // Keeps the greatest ID below "I" among the holders of the common score; without such an ID,
    // commonPlayer stays empty.
    if (ScoreOf(static_cast<std::uint64_t>(i)) == file.commonValue && file.commonPlayer < file.ids[i] &&
        file.ids[i] < "I") {
      file.commonPlayer = file.ids[i];
    }
    if (file.ids[i] == file.topPlayer) file.topValue = ScoreOf(static_cast<std::uint64_t>(i));
  }
}

std::filesystem::path Folder() {
  // The process ID keeps benchmarks running at the same time out of each other's files.
  return std::filesystem::temp_directory_path() / ("zr_store_bench_" + std::to_string(::getpid()));
}

}  // namespace

const LeaderboardFile& Leaderboard(int rows) {
  static std::map<int, std::unique_ptr<LeaderboardFile>> built;
  // The struct sits behind a pointer, so references handed out earlier stay valid when another
  // size is added.
  auto& slot = built[rows];
  if (slot) return *slot;
  slot = std::make_unique<LeaderboardFile>();
  LeaderboardFile& file = *slot;
  auto folder = Folder();
  std::filesystem::create_directories(folder);
  file.path = (folder / ("leaderboard_" + std::to_string(rows) + ".db")).string();
  std::filesystem::remove(file.path);
  file.collection = "HardChallengeLeaderboard";
  file.field = "HighestScore";
  file.rows = rows;
  auto start = std::chrono::steady_clock::now();
  OpenWith(file.path, StoreSchema{});
  Fill(file);
  OpenWith(file.path, GameStoreSchema());
  PickPlayers(file);
  file.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "built %d rows in %.1f s (most common value %lld held by %lld rows)\n", rows,
               file.buildSeconds, static_cast<long long>(file.commonValue),
               static_cast<long long>(file.commonCount));
  return file;
}

void RemoveBuiltLeaderboards() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing.
  std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace zr::store_bench
