// The top-query cache on its own: what it keeps, for how long, and which
// writes end a kept answer, including one that ends while a read is running.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "server/top_query_cache.h"

namespace zr::server {
namespace {

using namespace std::chrono_literals;

// Rows that differ only in their ID, so a test tells answers apart by ID or by row count.
std::vector<StoredDocument> Rows(std::initializer_list<const char*> ids) {
  std::vector<StoredDocument> rows;
  for (const char* id : ids) rows.push_back(StoredDocument{id, 1, {}, "{}"});
  return rows;
}

// Stores an answer as a read that no write overlapped: the ticket is taken and used at once, with
// nothing in between.
void Fill(TopQueryCache& cache, const Query& query, std::initializer_list<const char*> ids) {
  cache.Store(query, cache.Begin(query.collection), Rows(ids));
}

const Query kEasyTop = Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 20);

TEST(TopQueryCache, KeepsOnlyTopQueriesOfAtMostAHundredRows) {
  struct Case {
    const char* name;
    Query query;
    bool kept;
  };
  // The limits 100 and 101 pin the boundary from both sides; the last two cases are refused for
  // their kind of query, not their size.
  const Case cases[] = {
      {"the top 20", kEasyTop, true},
      {"the top 100", Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 100), true},
      {"the top 101", Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 101), false},
      {"a range query", Query::WhereAtLeastDescending("EasyDailyLeaderboard", "BestStreak", 3), false},
      {"one row by ID", Query::WhereIdEquals("EasyDailyLeaderboard", "AB123"), false},
  };
  for (const Case& c : cases) {
    // A new cache for each case, so a hit can only come from that case's own answer.
    TopQueryCache cache(1h);
    Fill(cache, c.query, {"A"});
    EXPECT_EQ(cache.Find(c.query) != nullptr, c.kept) << c.name;
  }
}

TEST(TopQueryCache, AnAnswerIsUsedWithinItsLifetimeOnly) {
  // An hour cannot run out during the test, so a miss here has another cause than age.
  TopQueryCache lasting(1h);
  Fill(lasting, kEasyTop, {"A", "B"});
  ASSERT_NE(lasting.Find(kEasyTop), nullptr);
  EXPECT_EQ(lasting.Find(kEasyTop)->size(), 2u);
  EXPECT_EQ(lasting.Find(Query::TopDescending("EasyDailyLeaderboard", "BestStreak", 10)), nullptr)
      << "another limit is another query";

  // The sleep lasts at least 5 ms, well past the 1 ms lifetime.
  TopQueryCache brief(1ms);
  Fill(brief, kEasyTop, {"A"});
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(brief.Find(kEasyTop), nullptr);

  // A lifetime of zero switches keeping off: the answer is gone without any wait.
  TopQueryCache off(0ms);
  Fill(off, kEasyTop, {"A"});
  EXPECT_EQ(off.Find(kEasyTop), nullptr);
}

TEST(TopQueryCache, AWriteDropsTheAnswersOfItsCollectionOnly) {
  TopQueryCache cache(1h);
  // The same field and limit as the other query, so only the collection tells the two answers
  // apart.
  Query hardTop = Query::TopDescending("HardDailyLeaderboard", "BestStreak", 20);
  Fill(cache, kEasyTop, {"A"});
  Fill(cache, hardTop, {"B"});
  cache.AfterWrite("EasyDailyLeaderboard");
  EXPECT_EQ(cache.Find(kEasyTop), nullptr);
  EXPECT_NE(cache.Find(hardTop), nullptr);
  // A prefix of a name is another collection.
  cache.AfterWrite("HardDaily");
  EXPECT_NE(cache.Find(hardTop), nullptr);
}

TEST(TopQueryCache, AReadThatAWriteOverlappedIsNotKept) {
  TopQueryCache cache(1h);
  // The ticket marks where a read begins, so it has to be taken before the read. Here the write
  // falls between ticket and store, and the rows might predate it.
  TopQueryCache::Ticket overlapped = cache.Begin("EasyDailyLeaderboard");
  cache.AfterWrite("EasyDailyLeaderboard");
  cache.Store(kEasyTop, overlapped, Rows({"OLD"}));
  EXPECT_EQ(cache.Find(kEasyTop), nullptr) << "the read may have missed the write";

  // A ticket taken after the earlier write is not affected by it; only writes to its own
  // collection from here on would count.
  TopQueryCache::Ticket later = cache.Begin("EasyDailyLeaderboard");
  cache.AfterWrite("HardDailyLeaderboard");
  cache.Store(kEasyTop, later, Rows({"NEW"}));
  ASSERT_NE(cache.Find(kEasyTop), nullptr) << "a write elsewhere does not matter";
  // The ID shows that the kept answer is the second one, not the rejected "OLD" rows.
  EXPECT_EQ(cache.Find(kEasyTop)->front().id, "NEW");
}

}  // namespace
}  // namespace zr::server
