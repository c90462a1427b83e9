/*
 * Checks the number sources behind one Range call that takes an inclusive minimum and an exclusive
 * maximum. The range rules run as typed tests against both the system and the seeded generator.
 * The scripted source is tested apart, since it answers from a queue the test fills and reports a
 * draw it cannot answer as a test failure.
 */
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "platform/system_random.h"
#include "platform/testing/scripted_random.h"
#include "platform/testing/seeded_random.h"

namespace zr {
namespace {

template <typename Backend>
class RandomRangeTest : public ::testing::Test {
 protected:
  Backend random;
};

using Generators = ::testing::Types<SystemRandom, SeededRandom>;
TYPED_TEST_SUITE(RandomRangeTest, Generators);

TYPED_TEST(RandomRangeTest, DrawsEveryValueOfTheHalfOpenRangeAndNothingElse) {
  struct Range {
    int min;
    int max;
  };
  // No range here holds more than five values, so 2000 even draws miss one with a chance of about
  // 0.8 to the power 2000.
  for (const Range range : {Range{0, 5}, Range{-3, 2}, Range{7, 8}, Range{INT_MAX - 2, INT_MAX}, Range{INT_MIN, INT_MIN + 3}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = this->random.Range(range.min, range.max);
      ASSERT_GE(value, range.min);
      ASSERT_LT(value, range.max) << "the upper bound is exclusive";
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.max - range.min)) << "[" << range.min << ", " << range.max << ")";
  }
}

TYPED_TEST(RandomRangeTest, AnEmptyRangeGivesItsMinimum) {
  EXPECT_EQ(this->random.Range(3, 3), 3);
  // Bounds in reverse order count as empty too, so the answer is 5, the first argument.
  EXPECT_EQ(this->random.Range(5, 2), 5);
}

TYPED_TEST(RandomRangeTest, TheWholeIntRangeDoesNotOverflow) {
  // The width of this range is 2^32 - 1, which an int cannot hold. Only the upper bound is
  // checked, since no int lies below INT_MIN.
  for (int i = 0; i < 100; ++i) EXPECT_LT(this->random.Range(INT_MIN, INT_MAX), INT_MAX);
}

std::vector<int> Draws(Random& random, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Range(0, 1000000));
  return values;
}

TEST(SeededRandomTest, TheSameSeedReplaysTheSameDraws) {
  SeededRandom first(42), second(42), other(43);
  const std::vector<int> drawn = Draws(first, 50);
  EXPECT_EQ(Draws(second, 50), drawn);
  EXPECT_NE(Draws(other, 50), drawn);
}

TEST(ScriptedRandomTest, ReturnsQueuedValuesInOrderAndRecordsTheRanges) {
  ScriptedRandom random;
  random.Queue(2);
  random.Queue(0);
  EXPECT_EQ(random.Range(0, 5), 2);
  EXPECT_EQ(random.Range(0, 3), 0);
  EXPECT_TRUE(random.AllUsed());
  const std::vector<ScriptedRandom::Request> expected{{0, 5}, {0, 3}};
  EXPECT_EQ(random.Requests(), expected);
}

TEST(ScriptedRandomTest, ADrawItCannotAnswerFailsTheTest) {
  // The macro wants exactly one non-fatal failure containing the given text. The inner EXPECT_EQ
  // must therefore hold: after reporting, Range still returns the minimum, 4 here and 0 below.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedRandom random;
        EXPECT_EQ(random.Range(4, 9), 4);
      },
      "no value queued");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedRandom random;
        random.Queue(5);
        EXPECT_EQ(random.Range(0, 5), 0);
      },
      "outside Range(0, 5)");
}

}  // namespace
}  // namespace zr
