#pragma once

#include <string_view>

#include "platform/store/value.h"

namespace simdjson::dom {
class element;
class object;
}  // namespace simdjson::dom

namespace zr {

// Reads a stored document (the form value_json.h describes) into Values. The
// text is parsed and checked (JSON syntax, UTF-8, nesting) by simdjson, then
// each value is built once, in place: reads of many small documents spend
// most of their time building containers. Each thread keeps one parser, so
// reading allocates nothing but the values themselves.
class DocumentJsonReader {
 public:
  // Reads the document into `document` (emptied first). False, leaving it
  // empty, for text that is damaged, nested deeper than the limit, or not a
  // map at the top.
  static bool Read(std::string_view json, ValueMap& document);
  // The same for a map parsed as part of a larger text (a request that
  // carries documents), whose syntax and UTF-8 were checked with it.
  static bool Read(const simdjson::dom::object& object, ValueMap& document);

 private:
  // Each sets `out` and returns false for damage. `depth` is the level of
  // the container the value sits in: the document is 1.
  static bool ReadValue(const simdjson::dom::element& element, int depth, bool inTag, Value& out);
  static bool ReadMapOrTag(const simdjson::dom::object& object, int depth, Value& out);
  static bool ReadMap(const simdjson::dom::object& object, int depth, ValueMap& map);
};

}  // namespace zr
