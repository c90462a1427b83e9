/*
 * Checks the utility that holds the 36 symbols of account codes, draws five-character codes from
 * them and turns a float that is not a number into zero. The fixture takes the random source as an
 * argument, so a test can script exact draws or use a seeded generator for many codes.
 */
#include "shell/generic_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "accounts/account_id.h"
#include "platform/engine/engine.h"
#include "platform/testing/scripted_random.h"
#include "platform/testing/seeded_random.h"

namespace zr {
namespace {

// The random source belongs to the test body and is passed in by reference, so it must live as
// long as the component uses it.
class GenericUtilityTest : public ::testing::Test {
 protected:
  GenericUtility& Add(Random& random) {
    GameObject& object = engine.CreateObject("GenericUtility");
    return object.AddComponent<GenericUtility>(random);
  }

  VirtualFrameClock frames;
  Engine engine{frames};
};

TEST_F(GenericUtilityTest, HoldsTheThirtySixIdSymbolsInOrderOnceCreated) {
  SeededRandom random;
  GenericUtility& generic = Add(random);
  EXPECT_EQ(GenericUtility::Instance, &generic);
  std::string joined;
  for (const std::string& symbol : generic.charStringList) {
    EXPECT_EQ(symbol.size(), 1u) << "\"" << symbol << "\"";
    joined += symbol;
  }
  EXPECT_EQ(joined, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

  // Destruction is carried out during a frame, so one is run before the instance is expected to be
  // null.
  Destroy(generic.gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(GenericUtility::Instance, nullptr);
}

TEST_F(GenericUtilityTest, EachCodeCharacterIsOneDrawOverTheWholeList) {
  ScriptedRandom random;
  // Digits take indices 0 to 9 and letters start at 10, so 35 is Z, 10 is A and 27 is R. The draws
  // include both ends of the list.
  for (int index : {0, 35, 10, 9, 27}) random.Queue(index);
  GenericUtility& generic = Add(random);

  EXPECT_EQ(generic.GetRandom5Code(), "0ZA9R");
  EXPECT_THAT(random.Requests(), ::testing::Each(ScriptedRandom::Request{0, 36}));
  EXPECT_EQ(random.Requests().size(), 5u);
}

TEST_F(GenericUtilityTest, DrawnCodesAreAccountIdsAndReachEverySymbol) {
  // The fixed seed makes the run repeatable. With 5000 draws over 36 symbols, a symbol that never
  // appears points to a wrong range, not to bad luck.
  SeededRandom random(2024);
  GenericUtility& generic = Add(random);
  std::set<char> used;
  for (int i = 0; i < 1000; ++i) {
    const std::string code = generic.GetRandom5Code();
    ASSERT_TRUE(IsAccountID(code)) << "\"" << code << "\"";
    used.insert(code.begin(), code.end());
  }
  EXPECT_EQ(used.size(), 36u);
}

TEST(ConvertFloatNaNToZeroTest, OnlyNotANumberBecomesZero) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    float out;
  };
  // Infinity has to pass through unchanged: the conversion is for not-a-number values and not for
  // every non-finite one.
  const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f, -2.0f}, {1.0f, 1.0f}, {inf, inf}};
  for (const Case& c : cases) {
    EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(c.in), c.out) << "for " << c.in;
  }
  EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // Being volatile, the variable is read at run time, so the division really happens there and
  // yields NaN instead of being folded by the compiler.
  volatile float noPlays = 0;  // a share of zero counts, as the statistics compute it
  EXPECT_EQ(GenericUtility::ConvertFloatNaNToZero(noPlays / noPlays), 0.0f);
}

}  // namespace
}  // namespace zr
