#include "platform/store/value_json.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace zr {
namespace {

using Json = nlohmann::json;

constexpr const char* kTimestampTag = "$ts";
constexpr const char* kDoubleTag = "$double";

std::string EscapeKey(const std::string& key) { return key.starts_with('$') ? "$" + key : key; }

Json DoubleToJson(double value) {
  if (std::isfinite(value)) return Json(value);
  const char* name = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  return Json::object({{kDoubleTag, name}});
}

Json ToJson(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null: return Json(nullptr);
    case ValueKind::Bool: return Json(*value.If<bool>());
    case ValueKind::Int: return Json(*value.If<std::int64_t>());
    case ValueKind::Double: return DoubleToJson(*value.If<double>());
    case ValueKind::Text: return Json(*value.If<std::string>());
    case ValueKind::Timestamp:
      return Json::object({{kTimestampTag, value.If<UtcTime>()->time_since_epoch().count()}});
    case ValueKind::Array: {
      Json array = Json::array();
      for (const Value& item : *value.If<ValueArray>()) array.push_back(ToJson(item));
      return array;
    }
    case ValueKind::Map: {
      Json object = Json::object();
      for (const auto& [key, item] : *value.If<ValueMap>()) object[EscapeKey(key)] = ToJson(item);
      return object;
    }
  }
  return Json(nullptr);
}

std::optional<Value> FromJson(const Json& json);

std::optional<Value> TaggedFromJson(const std::string& tag, const Json& inner) {
  if (tag == kTimestampTag && inner.is_number_integer()) {
    return Value(UtcTime(std::chrono::microseconds(inner.get<std::int64_t>())));
  }
  if (tag == kDoubleTag && inner.is_string()) {
    const std::string& name = inner.get_ref<const std::string&>();
    if (name == "nan") return Value(std::numeric_limits<double>::quiet_NaN());
    if (name == "inf") return Value(std::numeric_limits<double>::infinity());
    if (name == "-inf") return Value(-std::numeric_limits<double>::infinity());
  }
  return std::nullopt;
}

std::optional<Value> MapFromJson(const Json& object) {
  if (object.size() == 1 && object.begin().key().starts_with('$') && !object.begin().key().starts_with("$$")) {
    return TaggedFromJson(object.begin().key(), object.begin().value());
  }
  ValueMap map;
  for (const auto& [key, item] : object.items()) {
    if (key.starts_with('$') && !key.starts_with("$$")) return std::nullopt;
    std::optional<Value> read = FromJson(item);
    if (!read) return std::nullopt;
    map.emplace(key.starts_with('$') ? key.substr(1) : key, std::move(*read));
  }
  return Value(std::move(map));
}

std::optional<Value> FromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(json.get<bool>());
    case Json::value_t::number_integer: return Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return Value(static_cast<std::int64_t>(number));
    }
    case Json::value_t::number_float: return Value(json.get<double>());
    case Json::value_t::string: return Value(json.get<std::string>());
    case Json::value_t::array: {
      ValueArray array;
      array.reserve(json.size());
      for (const Json& item : json) {
        std::optional<Value> read = FromJson(item);
        if (!read) return std::nullopt;
        array.push_back(std::move(*read));
      }
      return Value(std::move(array));
    }
    case Json::value_t::object: return MapFromJson(json);
    default: return std::nullopt;
  }
}

// Nesting of brackets outside strings, so a hostile text cannot drive the
// parser arbitrarily deep.
int JsonTextDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<std::string> Dump(const Json& json) {
  try {
    return json.dump();
  } catch (const Json::exception&) {
    return std::nullopt;  // text that is not UTF-8
  }
}

}  // namespace

int ValueDepth(const Value& value) {
  int inner = 0;
  if (const ValueArray* array = value.If<ValueArray>()) {
    for (const Value& item : *array) inner = std::max(inner, ValueDepth(item));
    return inner + 1;
  }
  if (const ValueMap* map = value.If<ValueMap>()) {
    for (const auto& [key, item] : *map) inner = std::max(inner, ValueDepth(item));
    return inner + 1;
  }
  return 0;
}

std::optional<std::string> EncodeValueJson(const Value& value) { return Dump(ToJson(value)); }

std::optional<std::string> EncodeDocumentJson(const ValueMap& document) {
  for (const auto& [key, item] : document) {
    if (ValueDepth(item) + 1 > kMaxDocumentDepth) return std::nullopt;
  }
  std::optional<std::string> json = Dump(ToJson(Value(document)));
  if (json && json->size() > kMaxDocumentBytes) return std::nullopt;
  return json;
}

std::optional<ValueMap> DecodeDocumentJson(std::string_view json) {
  // A timestamp or special double adds one level of tag object.
  if (json.size() > kMaxDocumentBytes || JsonTextDepth(json) > kMaxDocumentDepth + 1) return std::nullopt;
  Json parsed = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;
  std::optional<Value> value = MapFromJson(parsed);
  if (!value || value->If<ValueMap>() == nullptr) return std::nullopt;
  return std::move(*value->If<ValueMap>());
}

}  // namespace zr
