#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/store/value.h"

namespace zr {

// Writes the stored form of documents (value_json.h describes it) straight
// into text, one value at a time, with no tree in between: a record or a map
// is encoded by walking it once. The text is byte for byte what the stored
// form has always been: no spaces, keys in ascending byte order (the caller
// gives them in that order, as a ValueMap and a record's sorted fields do),
// texts escaped only where JSON requires it.
//
// A value that cannot be stored (text that is not UTF-8, nesting past the
// depth limit) spoils the whole text: Finish then returns nullopt.
class JsonTextWriter {
 public:
  // `maxDepth` counts maps and arrays; a tagged value is not a level.
  explicit JsonTextWriter(int maxDepth = INT_MAX) : _maxDepth(maxDepth) {}

  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void Double(double value);
  void Text(std::string_view text);
  void Timestamp(UtcTime value);

  void BeginMap();
  // The next value's key; a key starting with '$' is written with one more '$'.
  void Key(std::string_view key);
  void EndMap();
  void BeginArray();
  void EndArray();

  // A whole value of the document model.
  void Write(const Value& value);
  void WriteMap(const ValueMap& map);

  // The text, or nullopt when something could not be stored or the text is
  // longer than `maxBytes`.
  std::optional<std::string> Finish(std::size_t maxBytes = SIZE_MAX) &&;

 private:
  void Separate();
  void Open(char bracket);
  void Close(char bracket);
  void Tagged(std::string_view tag);

  std::string _text;
  int _maxDepth;
  int _depth = 0;
  bool _needsComma = false;
  bool _failed = false;
};

}  // namespace zr
