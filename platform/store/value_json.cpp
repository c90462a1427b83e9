#include "platform/store/value_json.h"

#include <cmath>
#include <cstdint>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/store/document_json_reader.h"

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

std::optional<ValueMap> DecodeDocumentJson(std::string_view json) { return DocumentJsonReader::Read(json); }

}  // namespace zr
