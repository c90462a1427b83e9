#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/value.h"

namespace zr {

// Reads a stored document straight from the parser's events into Values, with
// no JSON tree in between: reads of many small documents spend most of their
// time building containers, so each value is built once, in place. The text
// form is the one value_json.h describes.
class DocumentJsonReader {
 public:
  using Json = nlohmann::json;

  // The document, or nullopt for text that is damaged, nested deeper than the
  // limit, or not a map at the top.
  static std::optional<ValueMap> Read(std::string_view json);

  // The parser's events; each returns false to stop the parse.
  bool null();
  bool boolean(bool value);
  bool number_integer(Json::number_integer_t value);
  bool number_unsigned(Json::number_unsigned_t value);
  bool number_float(Json::number_float_t value, const Json::string_t& text);
  bool string(Json::string_t& value);
  bool binary(Json::binary_t& value);
  bool start_object(std::size_t elements);
  bool key(Json::string_t& key);
  bool end_object();
  bool start_array(std::size_t elements);
  bool end_array();
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error);

 private:
  // A map or array whose closing bracket is still to come.
  struct Open {
    Value container;
    std::string key;  // the key whose value comes next (maps)
    // A map may instead be one tag ({"$ts":...}); the tag's key and value.
    bool nextIsTag = false;
    std::optional<std::string> tagKey;
    Value tagValue;
  };

  bool Begin(Value container);
  bool Add(Value value);
  bool InTagSlot() const;

  std::vector<Open> _open;
  std::optional<Value> _document;
};

}  // namespace zr
