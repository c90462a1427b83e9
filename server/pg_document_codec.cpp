/*
 * Turns store documents into tagged JSON text for PostgreSQL and back. Encoding appends to a
 * single string, with AppendMap and Append calling each other down the nested values. Decoding
 * parses into a JSON tree first and rebuilds the values through FromJson, FromObject and FromTag.
 * It is strict: one unknown tag, bad key or unfit number at any depth makes the whole document
 * nullopt rather than a partial one. IsWireForm stands apart and scans stored text without parsing
 * it, to tell whether decoding can be skipped.
 */
#include "server/pg_document_codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace zr::server {
namespace {

using Json = nlohmann::json;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Read as unsigned char, so the shift gives an index from 0 to 15 for high bytes too: 0xC3
  // becomes "c3".
  for (unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    // Both checks are needed: "z4" is an error at once, while "4z" reads as 4 and is caught
    // because the end falls one character short.
    if (error != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
    bytes[i] = static_cast<char>(value);
  }
  return bytes;
}

std::string DoubleText(double value) {
  // JSON has no number for these, so they get words that ParseDouble knows. Every NaN becomes the
  // same text; its sign and payload are not kept.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  // Without a format or precision, to_chars writes the shortest text that reads back to the same
  // double, at most 24 characters, so the buffer always suffices.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::optional<double> ParseDouble(const std::string& text) {
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string EncodeKey(const std::string& key) {
  // Tested before the '$' rule, as hex covers the whole key, a leading '$' included. Otherwise
  // "$ts" becomes "$$ts", so that a user's key cannot pass for a tag.
  if (key.find('\0') != std::string::npos) return "$k:" + Hex(key);
  return key.starts_with('$') ? "$" + key : key;
}

std::optional<std::string> DecodeKey(const std::string& key) {
  if (key.starts_with("$k:")) return Unhex(std::string_view(key).substr(3));
  if (key.starts_with("$$")) return key.substr(1);
  // A single '$' that does not begin "$k:" is never written for a key, so it is refused. This also
  // stops a tag that stands beside other keys in an object.
  if (key.starts_with('$')) return std::nullopt;
  return key;
}

void AppendText(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The tag goes in unescaped, so it must be a plain literal; the text is escaped.
void AppendTagged(std::string& out, std::string_view tag, std::string_view text) {
  out += "{\"";
  out += tag;
  out += "\":";
  AppendText(out, text);
  out += '}';
}

void AppendMap(std::string& out, const ValueMap& map);

// Written straight into text, with no JSON tree in between: a write-back's
// record is encoded on every commit.
void Append(std::string& out, const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null:
      out += "null";
      return;
    case ValueKind::Bool:
      out += *value.If<bool>() ? "true" : "false";
      return;
    case ValueKind::Int:
      out += std::to_string(*value.If<std::int64_t>());
      return;
    case ValueKind::Double:
      return AppendTagged(out, "$double", DoubleText(*value.If<double>()));
    case ValueKind::Text: {
      const std::string& text = *value.If<std::string>();
      if (text.find('\0') != std::string::npos) return AppendTagged(out, "$text", Hex(text));
      return AppendText(out, text);
    }
    case ValueKind::Timestamp:
      out += "{\"$ts\":" + std::to_string(value.If<UtcTime>()->time_since_epoch().count()) + "}";
      return;
    case ValueKind::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : *value.If<ValueArray>()) {
        // exchange gives true the first time and false afterwards, so a comma precedes each item
        // but the first.
        if (!std::exchange(first, false)) out += ',';
        Append(out, item);
      }
      out += ']';
      return;
    }
    case ValueKind::Map:
      return AppendMap(out, *value.If<ValueMap>());
  }
}

void AppendMap(std::string& out, const ValueMap& map) {
  out += '{';
  bool first = true;
  for (const auto& [key, item] : map) {
    if (!std::exchange(first, false)) out += ',';
    AppendText(out, EncodeKey(key));
    out += ':';
    Append(out, item);
  }
  out += '}';
}

std::optional<Value> FromJson(const Json& json, int depth);

std::optional<Value> FromTag(const std::string& tag, const Json& inner) {
  if (tag == "$ts" && inner.is_number_integer()) {
    return Value(UtcTime(std::chrono::microseconds(inner.get<std::int64_t>())));
  }
  if (!inner.is_string()) return std::nullopt;
  if (tag == "$double") {
    std::optional<double> number = ParseDouble(inner.get<std::string>());
    if (number) return Value(*number);
  }
  if (tag == "$text") {
    std::optional<std::string> text = Unhex(inner.get<std::string>());
    if (text) return Value(std::move(*text));
  }
  // Reached by unknown tags and by known ones whose content could not be read.
  return std::nullopt;
}

std::optional<Value> FromObject(const Json& json, int depth) {
  // An object is a tag only when its sole key starts with a bare '$'. {"$ts":5} is a timestamp,
  // while {"$$ts":5} is a map with the key "$ts".
  if (json.size() == 1 && json.begin().key().starts_with('$') && !json.begin().key().starts_with("$$") &&
      !json.begin().key().starts_with("$k:")) {
    return FromTag(json.begin().key(), json.begin().value());
  }
  ValueMap map;
  for (auto item = json.begin(); item != json.end(); ++item) {
    std::optional<std::string> key = DecodeKey(item.key());
    // A key that cannot be decoded leaves inner empty too, so the one check below covers both.
    std::optional<Value> inner = key ? FromJson(item.value(), depth + 1) : std::nullopt;
    if (!inner) return std::nullopt;
    map.emplace(std::move(*key), std::move(*inner));
  }
  return Value(std::move(map));
}

std::optional<Value> FromJson(const Json& json, int depth) {
  // Far past the store's nesting limit: the column was written by hand.
  if (depth > 64) return std::nullopt;
  switch (json.type()) {
    case Json::value_t::null:
      return Value();
    case Json::value_t::boolean:
      return Value(json.get<bool>());
    case Json::value_t::number_integer:
      return Value(json.get<std::int64_t>());
    // The parser gives non-negative integers this type, so an ordinary 5 comes through here.
    // 9223372036854775808 is one past the signed range and refused; whole numbers too long even
    // for 64 unsigned bits arrive as fractions and end in the default case.
    case Json::value_t::number_unsigned: {
      auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return Value(static_cast<std::int64_t>(number));
    }
    case Json::value_t::string:
      return Value(json.get<std::string>());
    case Json::value_t::array: {
      ValueArray array;
      array.reserve(json.size());
      for (const Json& item : json) {
        std::optional<Value> inner = FromJson(item, depth + 1);
        if (!inner) return std::nullopt;
        array.push_back(std::move(*inner));
      }
      return Value(std::move(array));
    }
    case Json::value_t::object:
      return FromObject(json, depth);
    default:
      return std::nullopt;  // a bare fraction: never written by EncodeForPg
  }
}

}  // namespace

std::string EncodeForPg(const ValueMap& document) {
  std::string text;
  AppendMap(text, document);
  return text;
}

// Takes any kind of value, so the result may be a bare 5 or a tag such as {"$double":"0.5"}, not
// just an object.
std::string EncodeValueForPg(const Value& value) {
  std::string text;
  Append(text, value);
  return text;
}

// One pass that looks at strings and numbers and steps over everything else. It does not check
// that the text is valid JSON.
bool IsWireForm(std::string_view json) {
  constexpr std::size_t kMaxDigits = 18;  // always within a 64-bit integer
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (c == '"') {
      if (i + 1 < json.size() && json[i + 1] == '$') return false;
      // Skips to the closing quote, taking a backslash and the character after it together, so
      // that \" does not end the string early.
      for (++i; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\') ++i;
      }
      if (i >= json.size()) return false;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t digits = 0;
      for (i += c == '-' ? 1 : 0; i < json.size() && json[i] >= '0' && json[i] <= '9'; ++i) ++digits;
      // Eighteen nines are still below 9223372036854775807, which has 19 digits, so counting
      // digits replaces an overflow check.
      if (digits == 0 || digits > kMaxDigits) return false;
      if (i < json.size() && (json[i] == '.' || json[i] == 'e' || json[i] == 'E')) return false;
      // The scan stopped one past the number; stepping back lets the outer loop's ++i land on that
      // character.
      --i;
    }
  }
  return true;
}

std::optional<ValueMap> DecodeFromPg(std::string_view text) {
  // With exceptions off, bad text gives a discarded value instead of a throw.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  std::optional<Value> value = FromObject(json, 1);
  // The outermost object may itself be a tag: {"$ts":5} decodes to a timestamp, which is not a
  // document.
  if (!value || value->If<ValueMap>() == nullptr) return std::nullopt;
  return std::move(*value->If<ValueMap>());
}

}  // namespace zr::server
