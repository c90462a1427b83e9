#include "platform/store/document_json_reader.h"

#include <cstdint>
#include <limits>

#include "platform/store/value_json.h"

namespace zr {
namespace {

// A key that starts with '$' is a tag unless it starts with "$$" (an escaped key).
bool IsTagKey(std::string_view key) { return key.starts_with('$') && !key.starts_with("$$"); }

std::optional<Value> TaggedValue(const std::string& tag, const Value& inner) {
  if (tag == "$ts") {
    const std::int64_t* micros = inner.If<std::int64_t>();
    if (micros != nullptr) return Value(UtcTime(std::chrono::microseconds(*micros)));
  }
  if (tag == "$double") {
    const std::string* name = inner.If<std::string>();
    if (name == nullptr) return std::nullopt;
    if (*name == "nan") return Value(std::numeric_limits<double>::quiet_NaN());
    if (*name == "inf") return Value(std::numeric_limits<double>::infinity());
    if (*name == "-inf") return Value(-std::numeric_limits<double>::infinity());
  }
  return std::nullopt;
}

}  // namespace

std::optional<ValueMap> DocumentJsonReader::Read(std::string_view json) {
  if (json.size() > kMaxDocumentBytes) return std::nullopt;
  DocumentJsonReader reader;
  reader._open.reserve(4);
  if (!Json::sax_parse(json.begin(), json.end(), &reader) || !reader._document) return std::nullopt;
  ValueMap* document = reader._document->If<ValueMap>();
  if (document == nullptr) return std::nullopt;
  return std::move(*document);
}

bool DocumentJsonReader::null() { return Add(Value()); }

bool DocumentJsonReader::boolean(bool value) { return Add(Value(value)); }

bool DocumentJsonReader::number_integer(Json::number_integer_t value) { return Add(Value(value)); }

// Past the int64 range a number is refused, except as a timestamp's count,
// which is taken as the signed count it wraps to.
bool DocumentJsonReader::number_unsigned(Json::number_unsigned_t value) {
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) && !InTagSlot()) return false;
  return Add(Value(static_cast<std::int64_t>(value)));
}

bool DocumentJsonReader::number_float(Json::number_float_t value, const Json::string_t&) { return Add(Value(value)); }

bool DocumentJsonReader::string(Json::string_t& value) { return Add(Value(std::move(value))); }

bool DocumentJsonReader::binary(Json::binary_t&) { return false; }

bool DocumentJsonReader::start_object(std::size_t) { return Begin(Value(ValueMap{})); }

// A tag must be the map's only key (repeating it keeps the last value); any
// other mix of tags and keys is damage, refused as soon as it shows.
bool DocumentJsonReader::key(Json::string_t& key) {
  Open& map = _open.back();
  if (IsTagKey(key)) {
    if (!map.container.If<ValueMap>()->empty() || (map.tagKey && *map.tagKey != key)) return false;
    map.nextIsTag = true;
    map.tagKey = std::move(key);
    return true;
  }
  if (map.tagKey) return false;
  map.nextIsTag = false;
  map.key = key.starts_with('$') ? key.substr(1) : std::move(key);
  return true;
}

bool DocumentJsonReader::end_object() {
  Open map = std::move(_open.back());
  _open.pop_back();
  if (!map.tagKey) return Add(std::move(map.container));
  std::optional<Value> tagged = TaggedValue(*map.tagKey, map.tagValue);
  return tagged && Add(std::move(*tagged));
}

bool DocumentJsonReader::start_array(std::size_t) { return Begin(Value(ValueArray{})); }

bool DocumentJsonReader::end_array() {
  Value array = std::move(_open.back().container);
  _open.pop_back();
  return Add(std::move(array));
}

bool DocumentJsonReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
  return false;
}

// A timestamp or special double adds one level of tag object to the limit.
bool DocumentJsonReader::Begin(Value container) {
  if (_open.size() + 1 > static_cast<std::size_t>(kMaxDocumentDepth) + 1) return false;
  _open.emplace_back().container = std::move(container);
  return true;
}

bool DocumentJsonReader::Add(Value value) {
  if (_open.empty()) {
    _document = std::move(value);
    return true;
  }
  Open& parent = _open.back();
  if (ValueArray* array = parent.container.If<ValueArray>()) {
    array->push_back(std::move(value));
  } else if (parent.nextIsTag) {
    parent.tagValue = std::move(value);
  } else {
    parent.container.If<ValueMap>()->insert_or_assign(std::move(parent.key), std::move(value));
  }
  return true;
}

bool DocumentJsonReader::InTagSlot() const { return !_open.empty() && _open.back().nextIsTag; }

}  // namespace zr
