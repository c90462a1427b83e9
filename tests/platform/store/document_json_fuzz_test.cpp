// Thousands of generated and damaged texts through the document encoder and
// reader, from a fixed seed so that a failure repeats. Small enough to run in
// a few seconds under the sanitizers.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/value_json.h"
#include "tree_json_reference.h"

namespace zr::store_test {
namespace {

constexpr int kDocuments = 600;
// Multiplied by kDocuments this gives 7,200 damaged texts, each read by both readers, so raising
// either number lengthens the run in proportion.
constexpr int kMutantsPerDocument = 12;

// Pieces that reach the corners of the format: tags, numbers at and past the
// integer range, escapes and surrogates, bytes that are not UTF-8, nesting.
const std::vector<std::string>& Splices() {
  // Built once, on first use, and then shared. The zero byte is made with std::string(1, '\0')
  // because a "\0" literal would convert to an empty string.
  static const std::vector<std::string> splices = {
      "{",
      "}",
      "[",
      "]",
      ",",
      ":",
      "\"",
      "\\",
      " ",
      "0",
      "-",
      ".",
      "e",
      "null",
      "true",
      R"({"$ts":)",
      R"({"$double":"nan"})",
      R"({"$double":"big"})",
      R"("$$k":1,)",
      R"("$k":1,)",
      "9223372036854775807",
      "9223372036854775808",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "1e308",
      "1e309",
      "1e-400",
      "5e-324",
      "-0",
      "0.1e",
      R"(\u0000)",
      R"(\u0024)",
      R"(\ud800)",
      R"(\udc00)",
      R"(\ud83d\ude00)",
      R"(\/)",
      R"(\x)",
      "\xFF",
      "\xC0\xAF",
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "\xE2\x82",
      "\xEF\xBB\xBF",
      std::string(1, '\0'),
      "\x01",
      "\x7F",
      std::string(24, '['),
      std::string(24, ']'),
      std::string(22, '{'),
  };
  return splices;
}

class Generator {
 public:
  // The seed fixes the whole sequence of draws, so adding, removing or reordering a draw anywhere
  // below changes all documents and damage that follow it.
  explicit Generator(std::uint64_t seed) : _random(seed) {}

  // The distribution includes both its ends, hence bound - 1. The bound must be at least 1: zero
  // would wrap round to the largest size_t. Callers that pass a text's size therefore add one or
  // check for an empty text first.
  std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(_random); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

  // A document `maxDepth` levels deep at most (the document itself is 1).
  ValueMap Document(int maxDepth) {
    ValueMap document;
    // Draws up to five fields, and a repeated key overwrites the earlier one. Values start at
    // depth 2, so a maxDepth of 1 or 2 gives a document of scalars only.
    for (std::size_t i = Below(6); i > 0; --i) document.insert_or_assign(Key(), Any(2, maxDepth));
    return document;
  }

  // A stored text damaged one to three times.
  std::string Mutant(std::string text) {
    // Each edit works on the result of the one before, so damage piles up. A mutant can also equal
    // its source, for instance after an erase of zero bytes, and is then simply a valid text to
    // read.
    for (std::size_t edits = 1 + Below(3); edits > 0; --edits) Mutate(text);
    return text;
  }

 private:
  std::string Text() {
    // The pieces are well-formed UTF-8, and must stay so: the damaged-text test asserts that its
    // generated documents encode, and ill-formed text is refused. Broken bytes come in later,
    // through Mutate.
    static const char* pieces[] = {
        "a",           "Z",  "0",    " ",    "$",    "\"",       "\\",           "/",
        "\n",          "\t", "\x01", "\x1F", "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB2",
        "\xEF\xBF\xBF"};
    std::string text;
    for (std::size_t n = Below(10); n > 0; --n) text += pieces[Below(std::size(pieces))];
    return text;
  }

  // At least a quarter of the keys start with a dollar sign, where a plain key could be taken for
  // a tag such as $ts. Text may add another one or be empty, so "$$" and the empty key turn up
  // too.
  std::string Key() { return OneIn(4) ? "$" + Text() : Text(); }

  double Double() {
    static const double corners[] = {0.0,
                                     -0.0,
                                     0.1,
                                     1.0,
                                     1e15,
                                     1e16,
                                     1e-5,
                                     123.456,
                                     5e-324,
                                     DBL_MAX,
                                     -DBL_MIN,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
    // Half the draws take a corner. The infinities can come only from this table, since the loop
    // below rejects them together with NaN.
    if (OneIn(2)) return corners[Below(std::size(corners))];
    while (true) {  // any finite bit pattern
      // Random bits spread over all exponents, unlike a uniform range, which would hardly ever
      // give tiny values. One exponent in 2,048 means infinity or NaN, so the loop nearly always
      // ends on its first pass.
      std::uint64_t bits = _random();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      if (std::isfinite(value)) return value;
    }
  }

  std::int64_t Integer() {
    static const std::int64_t corners[] = {0, -1, 1, std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max()};
    return OneIn(3) ? corners[Below(std::size(corners))] : static_cast<std::int64_t>(_random());
  }

  // NaN is left out: it never equals itself, so it cannot show a round trip.
  Value Any(int depth, int maxDepth) {
    // Kinds 6 and 7 are the containers. At maxDepth only 0 to 5 can be drawn, which ends the
    // recursion: with maxDepth 3, an array at depth 2 holds scalars at depth 3.
    std::size_t kind = Below(depth < maxDepth ? 8 : 6);
    switch (kind) {
      case 0:
        return Value();
      case 1:
        return Value(OneIn(2));
      case 2:
        return Value(Integer());
      case 3:
        return Value(Double());
      case 4:
        return Value(Text());
      case 5:
        return Value(UtcTime(std::chrono::microseconds(Integer())));
      case 6: {
        ValueArray array;
        // A container has 1.5 children on average and a quarter of the drawn kinds are containers,
        // so a branch tends to die out early and a large maxDepth is seldom reached.
        for (std::size_t n = Below(4); n > 0; --n) array.push_back(Any(depth + 1, maxDepth));
        return Value(std::move(array));
      }
      default: {
        ValueMap map;
        for (std::size_t n = Below(4); n > 0; --n) map.insert_or_assign(Key(), Any(depth + 1, maxDepth));
        return Value(std::move(map));
      }
    }
  }

  void Mutate(std::string& text) {
    // The end of the text counts as a position, so an insertion can append, and an empty text
    // still gives a valid bound of 1.
    std::size_t at = Below(text.size() + 1);
    switch (Below(6)) {
      case 0:
        if (!text.empty()) text[Below(text.size())] = static_cast<char>(_random());
        break;
      case 1:
        text.insert(at, Splices()[Below(Splices().size())]);
        break;
      case 2:
        text.erase(at, Below(8));
        break;
      case 3:
        // `at` never exceeds the size, so this only cuts the text short, as an interrupted write
        // would.
        text.resize(at);
        break;
      case 4:
        ReplaceNumber(text, at);
        break;
      default:
        // Copies up to 15 bytes of the text to another place, which yields repeated keys and
        // doubled brackets. substr makes its own string first, so inserting into the source is
        // fine.
        text.insert(at, text.substr(Below(text.size() + 1), Below(16)));
        break;
    }
  }

  // The first number at or after `at` becomes one at a corner of the range.
  void ReplaceNumber(std::string& text, std::size_t at) {
    static const char* numbers[] = {"9223372036854775807",
                                    "9223372036854775808",
                                    "18446744073709551615",
                                    "18446744073709551616",
                                    "-9223372036854775808",
                                    "-9223372036854775809",
                                    "1e308",
                                    "1e309",
                                    "-0",
                                    "0.5e-400",
                                    "01",
                                    "1.",
                                    "-"};
    // Works on characters, not on parsed JSON, so digits inside a key or string are replaced as
    // well. If `at` falls inside a number only its tail goes: 1234 with `at` on the 3 keeps the 12
    // in front of the new number.
    std::size_t start = text.find_first_of("-0123456789", at);
    if (start == std::string::npos) return;
    std::size_t end = text.find_first_not_of("-0123456789.eE+", start);
    text.replace(start, (end == std::string::npos ? text.size() : end) - start, numbers[Below(std::size(numbers))]);
  }

  std::mt19937_64 _random;
};

// Documents that hold NaN compare by their stored text.
bool Same(const ValueMap& a, const ValueMap& b) {
  // The generator makes no NaN, but damage can splice in {"$double":"nan"}, and then a == b is
  // false even for identical documents.
  return a == b || EncodeValueJson(Value(a)) == EncodeValueJson(Value(b));
}

// Reads `text` and checks it against the first reader: the same texts are
// refused, the same documents read; a document read writes back and reads again unchanged.
void CheckReading(const std::string& text) {
  std::optional<ValueMap> read = DecodeDocumentJson(text);
  std::optional<ValueMap> expected = ReferenceDecode(text);
  // Fatal, because the lines below dereference both results. It leaves only this function, so
  // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_EQ(read.has_value(), expected.has_value()) << "text: " << testing::PrintToString(text);
  if (!read) return;
  EXPECT_TRUE(Same(*read, *expected)) << "text: " << testing::PrintToString(text);
  std::optional<std::string> again = EncodeDocumentJson(*read);
  if (!again) return;  // read, but nested past what may be written
  std::optional<ValueMap> reread = DecodeDocumentJson(*again);
  ASSERT_TRUE(reread.has_value()) << *again;
  EXPECT_TRUE(Same(*reread, *read)) << *again;
}

TEST(DocumentJsonFuzz, GeneratedDocumentsAreWrittenAsBeforeAndReadBackExactly) {
  Generator generator(0x5EED'0001);
  int written = 0;
  for (int i = 0; i < kDocuments; ++i) {
    // The depth limit runs from 2 to 22, so some documents may be refused; both encoders must then
    // refuse the same ones.
    ValueMap document = generator.Document(2 + static_cast<int>(generator.Below(21)));  // a few past the limit
    std::optional<std::string> json = EncodeDocumentJson(document);
    ASSERT_EQ(json, ReferenceEncode(document)) << "document " << i;
    if (!json) continue;
    ++written;
    std::optional<ValueMap> read = DecodeDocumentJson(*json);
    ASSERT_TRUE(read.has_value()) << *json;
    EXPECT_EQ(*read, document) << *json;
  }
  // Keeps the test from passing on refusals alone: at least 301 of the 600 documents must have
  // gone through the round trip.
  EXPECT_GT(written, kDocuments / 2);
}

TEST(DocumentJsonFuzz, DamagedTextsAreReadExactlyAsTheFirstReaderDid) {
  Generator generator(0x5EED'0002);
  for (int i = 0; i < kDocuments; ++i) {
    // At most six levels, well inside the nesting limit, so a refusal here is an error and not a
    // case to skip.
    std::optional<std::string> json = EncodeDocumentJson(generator.Document(1 + static_cast<int>(generator.Below(6))));
    ASSERT_TRUE(json.has_value());
    for (int m = 0; m < kMutantsPerDocument; ++m) {
      ASSERT_NO_FATAL_FAILURE(CheckReading(generator.Mutant(*json)));
    }
  }
}

TEST(DocumentJsonFuzz, NestingAroundTheLimitIsReadAsBefore) {
  for (int levels = 18; levels <= 24; ++levels) {
    std::string maps = "{\"a\":1}";
    std::string arrays = "[1]";
    std::string stamped = "{\"$ts\":1}";
    // Both texts start with one pair of braces and gain levels - 1 more. In `stamped` the
    // innermost pair is a timestamp tag, which shows how a tag counts towards the limit.
    for (int i = 1; i < levels; ++i) {
      maps = "{\"a\":" + maps + "}";
      stamped = "{\"a\":" + stamped + "}";
    }
    // Starts at 2 because the map put around the arrays below is a level too: for 18 levels, 17
    // arrays and one map.
    for (int i = 2; i < levels; ++i) arrays = "[" + arrays + "]";
    SCOPED_TRACE(levels);
    ASSERT_NO_FATAL_FAILURE(CheckReading(maps));
    ASSERT_NO_FATAL_FAILURE(CheckReading("{\"a\":" + arrays + "}"));
    ASSERT_NO_FATAL_FAILURE(CheckReading(stamped));
  }
}

}  // namespace
}  // namespace zr::store_test
