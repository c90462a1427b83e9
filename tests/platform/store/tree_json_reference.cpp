/*
 * Writes documents as a nlohmann tree and reads them back by turning parser events straight into
 * Values. Timestamps and non-finite doubles have no JSON form of their own, so they travel as
 * one-key objects such as {"$ts":5} or {"$double":"nan"}, and a map key that starts with $ gains
 * one more $ on writing and loses it on reading. While reading, a stack holds the open containers:
 * a start event pushes one, and an end event pops it and hands the finished value to the container
 * below, or to the result when none is left. A handler that returns false stops the parse, and the
 * whole text is then refused.
 */
#include "tree_json_reference.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/value_json.h"

namespace zr::store_test {
namespace {

using Json = nlohmann::json;

Json ToJson(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null:
      return Json(nullptr);
    case ValueKind::Bool:
      return Json(*value.If<bool>());
    case ValueKind::Int:
      return Json(*value.If<std::int64_t>());
    case ValueKind::Double: {
      double number = *value.If<double>();
      if (std::isfinite(number)) return Json(number);
      // nlohmann would dump a NaN or an infinity as null, which would come back as a different
      // kind, so these three values are written by name.
      return Json::object({{"$double", std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf")}});
    }
    case ValueKind::Text:
      return Json(*value.If<std::string>());
    case ValueKind::Timestamp:
      return Json::object({{"$ts", value.If<UtcTime>()->time_since_epoch().count()}});
    case ValueKind::Array: {
      Json array = Json::array();
      for (const Value& item : *value.If<ValueArray>()) array.push_back(ToJson(item));
      return array;
    }
    case ValueKind::Map: {
      Json object = Json::object();
      for (const auto& [key, item] : *value.If<ValueMap>()) {
        // The map key "$ts" is written as "$$ts" and "$" as "$$", so a key with a single leading $
        // in the output is always a tag.
        object[key.starts_with('$') ? "$" + key : key] = ToJson(item);
      }
      return object;
    }
  }
  return Json(nullptr);
}

bool IsTagKey(std::string_view key) { return key.starts_with('$') && !key.starts_with("$$"); }

// The parser's events straight into Values, as the store's first reader did.
class Reader {
 public:
  bool null() { return Add(Value()); }
  bool boolean(bool value) { return Add(Value(value)); }
  bool number_integer(Json::number_integer_t value) { return Add(Value(value)); }
  bool number_unsigned(Json::number_unsigned_t value) {
    // nlohmann reports integers without a minus sign as unsigned, so a plain 7 arrives here too.
    // Outside a tag, 9223372036854775808 is one past the int64 range and is refused.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && !InTagSlot()) return false;
    return Add(Value(static_cast<std::int64_t>(value)));
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    // nlohmann falls back to a double when an integer literal is too long for 64 bits; the missing
    // point and exponent in the source text give that away.
    if (text.find_first_of(".eE") == std::string::npos) return false;  // an integer past uint64
    return Add(Value(value));
  }
  bool string(Json::string_t& value) { return Add(Value(std::move(value))); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Begin(Value(ValueMap{})); }
  bool key(Json::string_t& key) {
    Open& map = _open.back();
    if (IsTagKey(key)) {
      // A tag must be alone in its object. Its value goes to tagValue and not into the container,
      // so the container is still empty when the same tag repeats, and the later value then wins.
      if (!map.container.If<ValueMap>()->empty() || (map.tagKey && *map.tagKey != key)) return false;
      map.nextIsTag = true;
      map.tagKey = key;
      return true;
    }
    if (map.tagKey) return false;
    map.nextIsTag = false;
    map.key = key.starts_with('$') ? key.substr(1) : key;
    return true;
  }
  bool end_object() {
    // The object leaves the stack before Add runs, so that Add finds the parent on top and not the
    // object itself.
    Open map = std::move(_open.back());
    _open.pop_back();
    if (!map.tagKey) return Add(std::move(map.container));
    std::optional<Value> tagged = Tagged(*map.tagKey, map.tagValue);
    return tagged && Add(std::move(*tagged));
  }
  bool start_array(std::size_t) { return Begin(Value(ValueArray{})); }
  bool end_array() {
    Value array = std::move(_open.back().container);
    _open.pop_back();
    return Add(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  std::optional<Value> document;

 private:
  // One container still being filled. `key` or the tag fields carry what key() saw until the value
  // that belongs to it arrives in Add.
  struct Open {
    Value container;
    std::string key;
    bool nextIsTag = false;
    std::optional<std::string> tagKey;
    Value tagValue;
  };

  static std::optional<Value> Tagged(const std::string& tag, const Value& inner) {
    // Only an Int makes a timestamp: {"$ts":1.5} and {"$ts":"noon"} both fall through to nullopt,
    // which end_object turns into a refusal.
    if (tag == "$ts" && inner.If<std::int64_t>())
      return Value(UtcTime(std::chrono::microseconds(*inner.If<std::int64_t>())));
    const std::string* name = inner.If<std::string>();
    if (tag != "$double" || name == nullptr) return std::nullopt;
    if (*name == "nan") return Value(std::numeric_limits<double>::quiet_NaN());
    if (*name == "inf") return Value(std::numeric_limits<double>::infinity());
    if (*name == "-inf") return Value(-std::numeric_limits<double>::infinity());
    return std::nullopt;
  }
  bool Begin(Value container) {
    // One container more than the depth limit may be open, which leaves room for a tagged object,
    // itself a scalar once read, inside a container at the limit.
    if (_open.size() + 1 > static_cast<std::size_t>(kMaxDocumentDepth) + 1) return false;
    _open.emplace_back().container = std::move(container);
    return true;
  }
  bool Add(Value value) {
    if (_open.empty()) {
      document = std::move(value);
      return true;
    }
    Open& parent = _open.back();
    if (ValueArray* array = parent.container.If<ValueArray>())
      array->push_back(std::move(value));
    else if (parent.nextIsTag)
      parent.tagValue = std::move(value);
    else
      parent.container.If<ValueMap>()->insert_or_assign(std::move(parent.key), std::move(value));
    return true;
  }
  bool InTagSlot() const { return !_open.empty() && _open.back().nextIsTag; }

  std::vector<Open> _open;
};

}  // namespace

std::optional<std::string> ReferenceEncode(const ValueMap& document) {
  // Checked before ToJson, which recurses once per level, so the limit also bounds the recursion.
  if (ValueDepth(Value(document)) > kMaxDocumentDepth) return std::nullopt;
  try {
    std::string json = ToJson(Value(document)).dump();
    if (json.size() > kMaxDocumentBytes) return std::nullopt;
    return json;
  } catch (const Json::exception&) {
    return std::nullopt;  // text that is not UTF-8
  }
}

std::optional<ValueMap> ReferenceDecode(std::string_view json) {
  if (json.size() > kMaxDocumentBytes || json.find('\0') != std::string_view::npos) return std::nullopt;
  Reader reader;
  if (!Json::sax_parse(json.begin(), json.end(), &reader) || !reader.document) return std::nullopt;
  // A root of 5 or [1,2] parses but is not a map, and neither is a root {"$ts":5}, which has
  // become a Timestamp by now.
  ValueMap* document = reader.document->If<ValueMap>();
  if (document == nullptr) return std::nullopt;
  return std::move(*document);
}

}  // namespace zr::store_test
