// UTF-8 as the input field and the name rules read it: strict decoding,
// lengths in code points and in UTF-16 units, and stepping back.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/utf8.h"

namespace zr {
namespace {

TEST(Utf8, CountsCodePointsAndUtf16UnitsAndWalksBackAsItWalksOn) {
  struct Case {
    const char* text;
    std::size_t units;
    std::size_t codePoints;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"Sixteen chars ok", 16, 16},
      {"Zo\u00eb", 3, 3},                     // two bytes, one unit
      {"\u732b\u732b", 2, 2},                 // three bytes, one unit
      {"\U0001F600", 2, 1},                   // four bytes, a surrogate pair
      {"a\xff" "b", 3, 3},                    // a stray byte counts once
      {"\xe2\x82", 2, 2},                     // a cut sequence: each byte once
      {"\xc0\xaf", 2, 2},                     // an overlong form is not a character
      {"\xed\xa0\x80", 3, 3},                 // nor is an encoded surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::CountUtf16Units(c.text), c.units) << "\"" << c.text << "\"";
    EXPECT_EQ(Utf8::CountCodePoints(c.text), c.codePoints) << "\"" << c.text << "\"";
  }
  const std::string mixed = "a\u00e9\U0001F600\xff";
  std::size_t at = mixed.size();
  std::vector<std::size_t> starts;
  while (at > 0) starts.push_back(at = Utf8::Previous(mixed, at));
  EXPECT_THAT(starts, ::testing::ElementsAre(7, 3, 1, 0)) << "walking back meets the same starts as walking on";
}

}  // namespace
}  // namespace zr
