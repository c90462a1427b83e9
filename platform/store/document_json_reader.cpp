#include "platform/store/document_json_reader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <simdjson.h>

#include "platform/store/value_json.h"

namespace zr {
namespace {

namespace dom = simdjson::dom;

// A key that starts with '$' is a tag unless it starts with "$$" (an escaped key).
bool IsTagKey(std::string_view key) { return key.starts_with('$') && !key.starts_with("$$"); }

bool TaggedValue(std::string_view tag, const Value& inner, Value& out) {
  if (tag == "$ts") {
    const std::int64_t* micros = inner.If<std::int64_t>();
    if (micros == nullptr) return false;
    out = Value(UtcTime(std::chrono::microseconds(*micros)));
    return true;
  }
  static constexpr std::pair<std::string_view, double> kSpecialDoubles[] = {
      {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"inf", std::numeric_limits<double>::infinity()},
      {"-inf", -std::numeric_limits<double>::infinity()}};
  const std::string* name = inner.If<std::string>();
  if (tag != "$double" || name == nullptr) return false;
  for (const auto& [text, number] : kSpecialDoubles) {
    if (*name != text) continue;
    out = Value(number);
    return true;
  }
  return false;
}

// A tagged value also adds one level of tag object to the limit.
constexpr int kMaxReadDepth = kMaxDocumentDepth + 1;

}  // namespace

bool DocumentJsonReader::Read(std::string_view json, ValueMap& document) {
  document.clear();
  if (json.size() > kMaxDocumentBytes) return false;
  // A byte-order mark in front has always been passed over.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  // Kept between reads: its buffers grow to the largest document and stay.
  thread_local dom::parser parser;
  dom::object object;
  if (parser.parse(json.data(), json.size()).get_object().get(object) != simdjson::SUCCESS) return false;
  return Read(object, document);
}

bool DocumentJsonReader::Read(const dom::object& object, ValueMap& document) {
  document.clear();
  if (ReadMap(object, 1, document)) return true;
  document.clear();
  return false;
}

// Past the int64 range a number is refused, except as a timestamp's count,
// which is taken as the signed count it wraps to.
bool DocumentJsonReader::ReadValue(const dom::element& element, int depth, bool inTag, Value& out) {
  switch (element.type()) {
    case dom::element_type::NULL_VALUE:
      out = Value();
      return true;
    case dom::element_type::BOOL:
      out = Value(element.get_bool().value_unsafe());
      return true;
    case dom::element_type::INT64:
      out = Value(element.get_int64().value_unsafe());
      return true;
    case dom::element_type::UINT64:
      out = Value(static_cast<std::int64_t>(element.get_uint64().value_unsafe()));
      return inTag;
    case dom::element_type::DOUBLE:
      out = Value(element.get_double().value_unsafe());
      return true;
    case dom::element_type::STRING:
      out = Value(element.get_string().value_unsafe());
      return true;
    case dom::element_type::ARRAY: {
      if (depth + 1 > kMaxReadDepth) return false;
      dom::array array = element.get_array().value_unsafe();
      out = Value(ValueArray{});
      ValueArray& items = *out.If<ValueArray>();
      items.reserve(array.size());
      for (dom::element item : array) {
        if (!ReadValue(item, depth + 1, false, items.emplace_back())) return false;
      }
      return true;
    }
    case dom::element_type::OBJECT:
      if (depth + 1 > kMaxReadDepth) return false;
      return ReadMapOrTag(element.get_object().value_unsafe(), depth + 1, out);
  }
  return false;
}

// A tag must be the map's only key (repeating it keeps the last value); any
// other mix of tags and keys is damage.
bool DocumentJsonReader::ReadMapOrTag(const dom::object& object, int depth, Value& out) {
  auto first = object.begin();
  if (first == object.end() || !IsTagKey(first.key())) {
    out = Value(ValueMap{});
    return ReadMap(object, depth, *out.If<ValueMap>());
  }
  std::string_view tag = first.key();
  dom::element inner;
  for (dom::key_value_pair field : object) {
    if (field.key != tag) return false;
    inner = field.value;
  }
  Value value;
  return ReadValue(inner, depth, true, value) && TaggedValue(tag, value, out);
}

// Stored keys come in ascending order, so each goes in at the end of the map
// in constant time (other orders still go where they belong); a repeated key
// finds its first slot, and the value read last is the one kept.
bool DocumentJsonReader::ReadMap(const dom::object& object, int depth, ValueMap& map) {
  for (dom::key_value_pair field : object) {
    if (IsTagKey(field.key)) return false;
    std::string_view key = field.key.starts_with('$') ? field.key.substr(1) : field.key;
    Value& slot = map.emplace_hint(map.end(), key, Value())->second;
    if (!ReadValue(field.value, depth, false, slot)) return false;
  }
  return true;
}

}  // namespace zr
