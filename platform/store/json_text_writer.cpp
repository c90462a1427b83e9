#include "platform/store/json_text_writer.h"

#include <charconv>
#include <cmath>

#include <simdjson.h>
#include <nlohmann/json.hpp>

namespace zr {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The escape JSON requires for `c`, or nullptr when it stands as itself.
const char* ShortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

// Appends `text` escaped; false when it is not UTF-8. Most texts are ASCII,
// seen as such on the way, and need no further check.
bool AppendEscaped(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // start of the run not yet copied
  unsigned char high = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    high |= c;
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    if (const char* escape = ShortEscape(c)) {
      out += escape;
    } else {
      const char code[] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
      out.append(code, sizeof code);
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  return high < 0x80 || simdjson::validate_utf8(text.data(), text.size());
}

void AppendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

void JsonTextWriter::Separate() {
  if (_needsComma) _text += ',';
  _needsComma = true;
}

void JsonTextWriter::Null() {
  Separate();
  _text += "null";
}

void JsonTextWriter::Bool(bool value) {
  Separate();
  _text += value ? "true" : "false";
}

void JsonTextWriter::Int(std::int64_t value) {
  Separate();
  AppendInteger(_text, value);
}

// Finite doubles keep the digits and layout they have always had (shortest
// round-trip digits, always with a '.' or an exponent), so they are left to
// the library that wrote them; documents rarely hold one.
void JsonTextWriter::Double(double value) {
  if (!std::isfinite(value)) {
    Tagged("{\"$double\":");
    _text += std::isnan(value) ? "\"nan\"}" : (value > 0 ? "\"inf\"}" : "\"-inf\"}");
    return;
  }
  Separate();
  _text += nlohmann::json(value).dump();
}

void JsonTextWriter::Text(std::string_view text) {
  Separate();
  _text += '"';
  if (!AppendEscaped(_text, text)) _failed = true;
  _text += '"';
}

void JsonTextWriter::Timestamp(UtcTime value) {
  Tagged("{\"$ts\":");
  AppendInteger(_text, value.time_since_epoch().count());
  _text += '}';
}

void JsonTextWriter::BeginMap() { Open('{'); }
void JsonTextWriter::EndMap() { Close('}'); }
void JsonTextWriter::BeginArray() { Open('['); }
void JsonTextWriter::EndArray() { Close(']'); }

void JsonTextWriter::Key(std::string_view key) {
  Separate();
  _text += '"';
  if (key.starts_with('$')) _text += '$';
  if (!AppendEscaped(_text, key)) _failed = true;
  _text += "\":";
  _needsComma = false;
}

void JsonTextWriter::Write(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null:
      Null();
      return;
    case ValueKind::Bool:
      Bool(*value.If<bool>());
      return;
    case ValueKind::Int:
      Int(*value.If<std::int64_t>());
      return;
    case ValueKind::Double:
      Double(*value.If<double>());
      return;
    case ValueKind::Text:
      Text(*value.If<std::string>());
      return;
    case ValueKind::Timestamp:
      Timestamp(*value.If<UtcTime>());
      return;
    case ValueKind::Array:
      BeginArray();
      for (const Value& item : *value.If<ValueArray>()) Write(item);
      EndArray();
      return;
    case ValueKind::Map:
      WriteMap(*value.If<ValueMap>());
      return;
  }
}

void JsonTextWriter::WriteMap(const ValueMap& map) {
  BeginMap();
  for (const auto& [key, item] : map) {
    Key(key);
    Write(item);
    if (_failed) break;  // the text is spoilt: no need to write the rest
  }
  EndMap();
}

std::optional<std::string> JsonTextWriter::Finish(std::size_t maxBytes) && {
  if (_failed || _depth != 0 || _text.size() > maxBytes) return std::nullopt;
  return std::move(_text);
}

void JsonTextWriter::Open(char bracket) {
  Separate();
  _text += bracket;
  _needsComma = false;
  if (++_depth > _maxDepth) _failed = true;
}

void JsonTextWriter::Close(char bracket) {
  _text += bracket;
  _needsComma = true;
  --_depth;
}

void JsonTextWriter::Tagged(std::string_view tag) {
  Separate();
  _text += tag;
}

}  // namespace zr
