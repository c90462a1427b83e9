// The JSONB form keeps every value's kind and bits, including the ones JSONB
// itself would change (doubles, NUL in texts and keys, '$' keys); stored text
// goes out unchanged only when the wire form reads it the same.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/store/value_json.h"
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
      {"text JSON must escape", Value("quote \" backslash \\ tab \t bell \x07 newline \n")},
      {"a key JSON must escape", Value(ValueMap{{"\"\\\n", "\x1f"}})},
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

// Stored text as the column gives it back (JSONB's own spacing), the wire
// form read of which must equal what DecodeFromPg makes of it whenever it is
// sent as it is.
TEST(PgDocumentCodec, StoredTextGoesOutAsItIsOnlyWhenTheWireFormReadsItTheSame) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {R"({"BestStreak": 42, "DisplayName": "Zed \u00e9", "ThemeID": -1})", true},
      {R"({"a": [1, [true, false, null], {"b": "x\"y\\"}], "": ""})", true},
      {R"({"a": "costs $5", "b": "\"$"})", true},
      {R"({"a": 999999999999999999})", true},
      {R"({"a": 1.5})", false},
      {R"({"a": 2e3})", false},
      {R"({"a": 1234567890123456789})", false},
      {R"({"a": {"$double": "0.5"}})", false},
      {R"({"a": {"$ts": 12}})", false},
      {R"({"a": {"$text": "6100"}})", false},
      {R"({"$$key": 1})", false},
      {R"({"a": "$5"})", false},
      {R"({"a": "unterminated)", false},
  };
  for (const auto& [json, sent] : cases) {
    EXPECT_EQ(IsWireForm(json), sent) << json;
    if (!sent) continue;
    std::optional<ValueMap> stored = DecodeFromPg(json);
    std::optional<ValueMap> wire = DecodeDocumentJson(json);
    ASSERT_TRUE(stored && wire) << json;
    EXPECT_EQ(*wire, *stored) << json;
  }
  for (const Value& value : {Value(0.5), Value(UtcTime(std::chrono::microseconds(7))), Value(std::string("a\0b", 3)),
                             Value(ValueMap{{"$x", 1}})}) {
    EXPECT_FALSE(IsWireForm(EncodeForPg({{"v", value}}))) << EncodeForPg({{"v", value}});
  }
}

}  // namespace
}  // namespace zr::server
