/*
 * Checks the document encoder and decoder from three sides: values survive a round trip, damaged
 * text is refused, and the encoder's bytes equal those of the reference encoder in
 * tree_json_reference.h. Most cases are tables whose entries become separately named tests, so a
 * failure names its entry. The last tests pin the limits on depth and size at their exact edges,
 * one step inside and one step outside.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/value_json.h"
#include "tree_json_reference.h"

namespace zr {
namespace {

using std::chrono::microseconds;

// The same value, `depth` maps deep.
ValueMap Nested(int depth) {
  // The leaf map is the first level and each pass wraps one more around it, so Nested(20) makes 19
  // passes and yields 20 maps. The integer in the leaf adds no level.
  ValueMap map{{"leaf", 1}};
  for (int i = 1; i < depth; ++i) map = ValueMap{{"next", Value(std::move(map))}};
  return map;
}

struct RoundTripCase {
  const char* name;
  Value value;
};

class ValueJsonRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Every kind comes back as the same kind and value, including the pairs JSON
// alone cannot tell apart.
TEST_P(ValueJsonRoundTrip, ComesBackExactly) {
  // Only a map can be a document, so each value is tested as its one field.
  ValueMap document{{"field", GetParam().value}};
  std::optional<std::string> json = EncodeDocumentJson(document);
  ASSERT_TRUE(json.has_value());
  std::optional<ValueMap> decoded = DecodeDocumentJson(*json);
  ASSERT_TRUE(decoded.has_value()) << *json;
  const Value& back = decoded->at("field");
  // Kinds are compared on their own so that a mix-up such as Int for Double is reported by name.
  EXPECT_EQ(back.Kind(), GetParam().value.Kind()) << "expected " << KindName(GetParam().value.Kind()) << ", got "
                                                  << KindName(back.Kind()) << " from " << *json;
  // NaN is not equal to itself, so an equality check cannot confirm it.
  if (const double* number = GetParam().value.If<double>(); number != nullptr && std::isnan(*number)) {
    ASSERT_NE(back.If<double>(), nullptr);
    EXPECT_TRUE(std::isnan(*back.If<double>()));
  } else {
    EXPECT_EQ(back, GetParam().value) << *json;
  }
}

// The cases pair up values that are easy to confuse: 1, 1.0, "1" and true sit in one array, and
// the map has keys that look like the encoder's own tags. BeforeEpoch is one day and one
// microsecond before the epoch, so neither its sign nor its last digit may be lost.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ValueJsonRoundTrip,
    testing::Values(
        RoundTripCase{"Null", Value()}, RoundTripCase{"True", Value(true)}, RoundTripCase{"False", Value(false)},
        RoundTripCase{"Zero", Value(0)}, RoundTripCase{"IntMax", Value(std::numeric_limits<std::int64_t>::max())},
        RoundTripCase{"IntMin", Value(std::numeric_limits<std::int64_t>::min())},
        RoundTripCase{"WholeDouble", Value(1.0)}, RoundTripCase{"NegativeZero", Value(-0.0)},
        RoundTripCase{"Tenth", Value(0.1)}, RoundTripCase{"HugeDouble", Value(1e300)},
        RoundTripCase{"TinyDouble", Value(5e-324)},
        RoundTripCase{"Infinity", Value(std::numeric_limits<double>::infinity())},
        RoundTripCase{"MinusInfinity", Value(-std::numeric_limits<double>::infinity())},
        RoundTripCase{"NaN", Value(std::numeric_limits<double>::quiet_NaN())},
        RoundTripCase{"EmptyText", Value("")}, RoundTripCase{"Unicode", Value("Zirurize \xC3\xA9\xF0\x9F\x8E\xB2")},
        RoundTripCase{"Quotes", Value("a\"b\\c\n")},
        RoundTripCase{"Epoch", Value(UtcTime(microseconds(0)))},
        RoundTripCase{"Microseconds", Value(UtcTime(microseconds(1'700'000'000'123'456)))},
        RoundTripCase{"BeforeEpoch", Value(UtcTime(microseconds(-86'400'000'001)))},
        RoundTripCase{"MixedArray", Value(ValueArray{1, 1.0, "1", true, Value(), UtcTime(microseconds(1))})},
        RoundTripCase{"TagLookalikeKeys", Value(ValueMap{{"$ts", 5}, {"$double", "nan"}, {"$$x", 1}, {"$", 2}})},
        RoundTripCase{"EmptyContainers", Value(ValueMap{{"a", ValueArray{}}, {"m", ValueMap{}}})}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// The exact text shows that an Int is a bare number with no tag object around it.
TEST(ValueJson, IntegersStayPlainSoSqlCanIndexThem) {
  EXPECT_EQ(EncodeDocumentJson({{"BestStreak", 7}, {"Name", "A"}}), R"({"BestStreak":7,"Name":"A"})");
}

struct DamagedCase {
  const char* name;
  // A std::string and not a C string, because the NulAfterDocument text contains a NUL byte that
  // would otherwise end it early.
  std::string json;
};

class ValueJsonDamaged : public testing::TestWithParam<DamagedCase> {};

// A damaged or hostile stored text is refused, never half read and never a crash.
TEST_P(ValueJsonDamaged, IsRefused) { EXPECT_FALSE(DecodeDocumentJson(GetParam().json).has_value()); }

INSTANTIATE_TEST_SUITE_P(
    Texts, ValueJsonDamaged,
    testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"NotJson", "garbage"}, DamagedCase{"Truncated", "{\"a\":"},
                    DamagedCase{"Array", "[1,2]"}, DamagedCase{"Scalar", "5"},
                    DamagedCase{"TopLevelTimestamp", R"({"$ts":5})"},
                    DamagedCase{"TimestampOfText", R"({"a":{"$ts":"noon"}})"},
                    DamagedCase{"UnknownDouble", R"({"a":{"$double":"big"}})"},
                    DamagedCase{"UnknownTag", R"({"$what":1,"b":2})"},
                    DamagedCase{"UnsignedPastInt64", R"({"a":18446744073709551615})"},
                    DamagedCase{"NumberOverflow", R"({"a":1e999})"}, DamagedCase{"BadUtf8", "{\"a\":\"\xff\"}"},
                    DamagedCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
                    DamagedCase{"DeepMaps", "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "}"},
                    DamagedCase{"KeyAfterTag", R"({"a":{"$ts":5,"b":1}})"},
                    DamagedCase{"TagAfterKey", R"({"a":{"b":1,"$ts":5}})"},
                    DamagedCase{"TwoTags", R"({"a":{"$ts":5,"$double":"nan"}})"},
                    DamagedCase{"TimestampOfDouble", R"({"a":{"$ts":1.5}})"},
                    DamagedCase{"EscapedUnknownTag", R"({"a":{"\u0024what":1}})"},
                    DamagedCase{"TrailingText", R"({"a":1} {"b":2})"},
                    DamagedCase{"IntegerPastUint64", R"({"a":18446744073709551616})"},
                    DamagedCase{"NegativePastInt64", R"({"a":-9223372036854775809})"},
                    DamagedCase{"LoneHighSurrogate", R"({"a":"\ud800"})"},
                    DamagedCase{"LoneLowSurrogate", R"({"a":"\udc00"})"},
                    DamagedCase{"Utf8Surrogate", "{\"a\":\"\xed\xa0\x80\"}"},
                    DamagedCase{"OverlongUtf8Key", "{\"\xc0\xaf\":1}"},
                    DamagedCase{"RawControlCharacter", "{\"a\":\"\x01\"}"},
                    DamagedCase{"NulAfterDocument", std::string("{}\0", 3)}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Stored text written by other tools may spell keys differently; it reads as
// the same document would.
TEST(ValueJson, ReadsEscapedKeysAndRepeatedKeysLikeAnyJsonReader) {
  struct Case {
    const char* json;
    Value expected;
  };
  // In order: an escaped $ still makes a tag, the later of two equal keys wins, the same holds for
  // a repeated tag, and "$$ts" is an ordinary key that reads as "$ts" and not as a timestamp.
  const Case cases[] = {
      {R"({"a":{"\u0024ts":5}})", Value(UtcTime(microseconds(5)))},
      {R"({"a":1,"a":2})", Value(2)},
      {R"({"a":{"$ts":1,"$ts":2}})", Value(UtcTime(microseconds(2)))},
      {R"({"a":[{"$double":"-inf"},{"$$ts":1}]})",
       Value(ValueArray{-std::numeric_limits<double>::infinity(), ValueMap{{"$ts", 1}}})},
  };
  for (const Case& c : cases) {
    std::optional<ValueMap> decoded = DecodeDocumentJson(c.json);
    ASSERT_TRUE(decoded.has_value()) << c.json;
    EXPECT_EQ(decoded->at("a"), c.expected) << c.json;
  }
}

// Documents written before the encoder wrote text directly must keep their
// exact bytes: the same document is never written two ways.
TEST(ValueJson, WritesTheBytesTheTreeEncoderWrote) {
  // Chosen for places where two writers could differ: escapes and control characters, keys that
  // need an extra $ or quoting, and the spelling of doubles. 0.1 + 0.2 needs 17 digits to come
  // back exactly, and 1e-4 and 1e-5 lie on either side of the point where nlohmann changes from
  // plain digits to an exponent.
  const ValueMap documents[] = {
      {{"BestStreak", 7}, {"Name", "A"}, {"Joined", UtcTime(microseconds(-1))}},
      {{"t", "quote\" backslash\\ slash/ \b\f\n\r\t \x01\x1f\x7f \xC3\xA9\xF0\x9F\x8E\xB2"}},
      {{"$", 1}, {"$$", 2}, {"$ts", 3}, {"", 4}, {"\xC3\xA9", 5}, {"a\"b", 6}, {"\x01", 7}},
      {{"d", ValueArray{0.0, -0.0, 0.1, 1.0, 1e15, 1e16, 1e17, 1e-4, 1e-5, 123.456, 0.1 + 0.2, 5e-324, 1e300,
                        -1.5e-300, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}}},
      {{"i", ValueArray{0, -1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}}},
      {{"m", ValueMap{{"a", ValueArray{ValueMap{}, ValueArray{}, Value(), true, false}}, {"$x", ValueMap{{"y", 1}}}}}},
      {},
      Nested(20),
  };
  for (const ValueMap& document : documents) {
    std::optional<std::string> expected = store_test::ReferenceEncode(document);
    // Without this, a document refused by both encoders would compare as equal and the test would
    // pass without comparing any text.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(EncodeDocumentJson(document), expected);
  }
}

// What the reader passes over, as it always has.
TEST(ValueJson, ReadsAroundWhitespaceAndAByteOrderMark) {
  EXPECT_EQ(DecodeDocumentJson(" \t\r\n{ \"a\" : 1 }\n"), (ValueMap{{"a", 1}}));
  EXPECT_EQ(DecodeDocumentJson("\xEF\xBB\xBF{\"a\":1}"), (ValueMap{{"a", 1}}));
  EXPECT_EQ(DecodeDocumentJson(R"({"a":1e-400,"b":-0,"c":"\ud83d\ude00"})"),
            (ValueMap{{"a", 0.0}, {"b", 0}, {"c", "\xF0\x9F\x98\x80"}}));
}

TEST(ValueJson, DepthLimitIsTwentyLevelsCountingTheDocument) {
  EXPECT_TRUE(EncodeDocumentJson(Nested(20)).has_value());  // the document and 19 maps inside it
  EXPECT_FALSE(EncodeDocumentJson(Nested(21)).has_value());
  ValueMap arrays{{"a", ValueArray{ValueArray{ValueArray{}}}}};
  // The document map counts as one level and the three nested arrays as one each; the innermost
  // array counts although it is empty.
  EXPECT_EQ(ValueDepth(Value(arrays)), 4);
  // What is written can always be read back.
  EXPECT_TRUE(DecodeDocumentJson(*EncodeDocumentJson(Nested(20))).has_value());
}

TEST(ValueJson, SizeLimitIsOneMebibyteOfEncodedJson) {
  // {"t":"..."} is 8 bytes around the text.
  std::string fits(kMaxDocumentBytes - 8, 'x');
  // Each x is written unescaped as one byte, so the result lands exactly on the limit and the one
  // extra x below goes past it.
  std::optional<std::string> json = EncodeDocumentJson({{"t", fits}});
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->size(), kMaxDocumentBytes);
  EXPECT_FALSE(EncodeDocumentJson({{"t", fits + "x"}}).has_value());
}

TEST(ValueJson, TextThatIsNotUtf8CannotBeStored) {
  // \xc3 opens a two-byte sequence, but \x28 is a plain parenthesis and cannot continue it. The
  // next check puts a bad byte in a key, since keys must be valid as well.
  EXPECT_FALSE(EncodeDocumentJson({{"t", "\xc3\x28"}}).has_value());
  EXPECT_FALSE(EncodeDocumentJson({{"\xff", 1}}).has_value());
}

}  // namespace
}  // namespace zr
