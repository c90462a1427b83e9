/*
 * Checks a set of byte strings of up to seven characters: a lookup matches only the same bytes at
 * the same length. One test uses hand-picked neighbours, one compares the set with std::set while
 * it grows, and one queries an empty set.
 */
#include "words/short_word_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace zr {
namespace {

TEST(ShortWordSet, MatchesExactBytesAndLength) {
  ShortWordSet set;
  for (const char* word : {"A", "AB", "CRANE", "BANANA", "BLANKET"}) set.Insert(word);
  // The explicit length keeps the trailing zero byte, so this entry and AB must stay two entries;
  // that makes six in all.
  set.Insert(std::string_view("AB\0", 3));
  set.Insert("CRANE");  // a duplicate is kept once

  struct Query {
    std::string_view word;
    bool found;
  };
  const Query queries[] = {
      {"A", true},          {"AB", true},       {std::string_view("AB\0", 3), true},
      {"CRANE", true},      {"BANANA", true},   {"BLANKET", true},
      {"crane", false},     {"CRAN", false},    {"CRANES", false},
      {"", false},          {"BLANKETS", false},  // longer than any entry can be
      {std::string_view("A\0", 2), false},
  };
  for (const Query& q : queries) {
    EXPECT_EQ(set.Contains(q.word), q.found) << "\"" << std::string(q.word) << "\" (" << q.word.size() << " bytes)";
  }
  EXPECT_EQ(set.Size(), 6u);
}

TEST(ShortWordSet, AgreesWithAStringSetThroughGrowth) {
  std::mt19937 engine(7);
  std::uniform_int_distribution<int> length(1, 7);
  std::uniform_int_distribution<int> letter('A', 'F');  // few letters: many near-collisions
  auto word = [&] {
    std::string w(static_cast<std::size_t>(length(engine)), ' ');
    for (char& c : w) c = static_cast<char>(letter(engine));
    return w;
  };

  ShortWordSet set;  // no Reserve: grows from empty
  std::set<std::string> reference;
  for (int i = 0; i < 20000; ++i) {
    const std::string w = word();
    set.Insert(w);
    reference.insert(w);
  }
  EXPECT_EQ(set.Size(), reference.size());
  for (int i = 0; i < 20000; ++i) {
    // These words are drawn afresh, so the lookups bring misses as well as hits: seven letters
    // alone allow 6^7 = 279936 words.
    const std::string w = word();
    ASSERT_EQ(set.Contains(w), reference.contains(w)) << w;
  }
}

TEST(ShortWordSet, AnEmptySetHoldsNothing) {
  const ShortWordSet set;
  EXPECT_FALSE(set.Contains("CRANE"));
  EXPECT_FALSE(set.Contains(""));
}

}  // namespace
}  // namespace zr
