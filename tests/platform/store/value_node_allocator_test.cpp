#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/value.h"

namespace zr {
namespace {

std::vector<ValueMap> MakeMaps(int count, const std::string& tag) {
  std::vector<ValueMap> maps;
  for (int i = 0; i < count; ++i) {
    maps.push_back({{"Name", tag + std::to_string(i)}, {"Score", i}, {"Inner", ValueMap{{"Tag", tag}}}});
  }
  return maps;
}

void ExpectMaps(const std::vector<ValueMap>& maps, const std::string& tag) {
  for (std::size_t i = 0; i < maps.size(); ++i) {
    ASSERT_EQ(maps[i].at("Name"), Value(tag + std::to_string(i)));
    ASSERT_EQ(maps[i].at("Inner"), Value(ValueMap{{"Tag", tag}}));
  }
}

// Maps are made on a store's worker and dropped on the main thread, and the
// other way round; nodes freed on one thread are reused by it, past the
// number it keeps, and a thread that ends frees what it kept. The sanitizer
// build checks that nothing is lost, freed twice or used after freeing.
TEST(ValueNodeAllocator, NodesMoveBetweenThreadsAndOutliveThem) {
  std::vector<ValueMap> fromWorker;
  std::thread([&] { fromWorker = MakeMaps(3000, "w"); }).join();
  ExpectMaps(fromWorker, "w");
  fromWorker.clear();  // more nodes than a thread keeps come back to this one

  std::vector<ValueMap> reused = MakeMaps(3000, "m");
  ExpectMaps(reused, "m");
  std::thread([maps = std::move(reused)]() mutable {
    ExpectMaps(maps, "m");
    maps.clear();
    std::vector<ValueMap> again = MakeMaps(100, "t");  // from what this thread just freed
    ExpectMaps(again, "t");
  }).join();

  ValueMap copy = MakeMaps(1, "c")[0];
  ValueMap moved = std::move(copy);
  EXPECT_EQ(moved.at("Score"), Value(0));
}

}  // namespace
}  // namespace zr
