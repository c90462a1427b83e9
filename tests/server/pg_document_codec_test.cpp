// The JSONB form keeps every value's kind and bits, including the ones JSONB
// itself would change (doubles, NUL in texts and keys, '$' keys).
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "server/pg_document_codec.h"

namespace zr::server {
namespace {

TEST(PgDocumentCodec, EveryKindRoundTrips) {
  const std::vector<std::pair<const char*, Value>> cases = {
      {"null", Value()},
      {"bool", Value(true)},
      {"int min", Value(std::numeric_limits<std::int64_t>::min())},
      {"int max", Value(std::numeric_limits<std::int64_t>::max())},
      {"double with no fraction", Value(12.0)},
      {"huge double", Value(1e300)},
      {"tiny double", Value(5e-324)},
      {"negative zero", Value(-0.0)},
      {"infinity", Value(std::numeric_limits<double>::infinity())},
      {"text", Value("Zed \xce\xb1")},
      {"text with NUL", Value(std::string("a\0b", 3))},
      {"timestamp", Value(UtcTime(std::chrono::microseconds(-1234567)))},
      {"array", Value(ValueArray{1, "x", ValueArray{}})},
      {"map with odd keys", Value(ValueMap{{"$ts", 1}, {"$$x", 2}, {std::string("k\0", 2), 3}, {"$k:41", 4}})},
  };
  for (const auto& [name, value] : cases) {
    ValueMap document{{"v", value}};
    std::optional<ValueMap> back = DecodeFromPg(EncodeForPg(document));
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, document) << name << ": " << EncodeForPg(document);
    if (value.Kind() == ValueKind::Double) {
      EXPECT_EQ(std::signbit(*back->at("v").If<double>()), std::signbit(*value.If<double>())) << name;
    }
  }
  std::optional<ValueMap> nan = DecodeFromPg(EncodeForPg({{"v", std::numeric_limits<double>::quiet_NaN()}}));
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan->at("v").If<double>()));
}

// What a hand-edited or damaged column may hold is refused, never guessed at.
TEST(PgDocumentCodec, ForeignJsonIsRefused) {
  for (const char* json :
       {R"([1])", R"({"a":1.5})", R"({"a":{"$ts":"noon"}})", R"({"a":{"$double":"x"}})", R"({"$ts":1})",
        R"({"a":{"$text":"zz"}})", R"({"$odd":1})", R"({"a":18446744073709551615})", "not json"}) {
    EXPECT_FALSE(DecodeFromPg(json).has_value()) << json;
  }
}

}  // namespace
}  // namespace zr::server
