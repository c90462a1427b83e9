// Document reads that a network thread batches onto its own connection:
// many clients reading at once, over two collections, with IDs that need
// quoting in SQL and IDs that do not exist, each get exactly their own
// document back.
#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
constexpr const char* kAdmin = "Admin test-admin-key";
constexpr const char* kBoards[] = {"EasyDailyLeaderboard", "HardDailyLeaderboard"};

// IDs with every kind of character an array literal or a bytea text would trip over.
std::vector<std::string> Ids() {
  std::vector<std::string> ids = {"AAAAA", "a\"b",    "c\\d", "{e,f}", "g h",
                                  "NULL",  "\\x4142", "élan", "x'y",   std::string("nul\0byte", 8)};
  for (int i = 0; i < 10; ++i) ids.push_back("ROW" + std::to_string(i));
  return ids;
}

// What a row holds: its collection and ID told apart by the value alone.
int BestOf(std::size_t board, std::size_t id) { return static_cast<int>(board * 1000 + id); }

TEST(ShardReads, ManyReadersAtOnceEachGetTheirOwnDocument) {
  TestDatabase database;
  // Every read on one shard.
  ServerProcess server(OptionsFor(database, ServerFields::Game, {"--threads", "1", "--db-threads", "1"}));
  std::vector<std::string> ids = Ids();
  HttpClient setup(server.Port());
  for (std::size_t b = 0; b < 2; ++b) {
    // Every other ID is left absent in each collection.
    for (std::size_t i = b; i < ids.size(); i += 2) {
      ASSERT_EQ(setup.Send("PUT", DocumentTarget(kBoards[b], ids[i]), Json{{"BestStreak", BestOf(b, i)}}.dump(), kAdmin)
                    .status,
                200)
          << i;
    }
  }

  constexpr int kReaders = 16;
  constexpr int kReadsEach = 150;
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      HttpClient client(server.Port());
      std::mt19937 random(static_cast<unsigned>(r));
      for (int n = 0; n < kReadsEach; ++n) {
        std::size_t b = random() % 2;
        std::size_t i = random() % ids.size();
        HttpReply reply = client.Send("GET", DocumentTarget(kBoards[b], ids[i]), "", kAdmin);
        bool right = false;
        if (reply.status == 200) {
          Json answer = Json::parse(reply.body);
          bool stored = i % 2 == b;
          right = answer["exists"] == stored && answer["id"] == ids[i] &&
                  (!stored || answer["document"]["BestStreak"] == BestOf(b, i));
        }
        if (!right) {
          ++wrong;
          ADD_FAILURE() << kBoards[b] << " " << i << ": " << reply.status << " " << reply.body;
        }
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zr::server_test
