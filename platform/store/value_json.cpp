/*
 * Converts between values and their stored JSON by handing the work to JsonTextWriter and
 * DocumentJsonReader, and measures nesting by recursion. Encoding a whole document passes the
 * depth limit when the writer is made and the byte limit when it finishes; encoding a single value
 * passes neither.
 */
#include "platform/store/value_json.h"

#include <algorithm>

#include "platform/store/document_json_reader.h"
#include "platform/store/json_text_writer.h"

namespace zr {

// For {"a": [1, 2]} the ints give 0, the array 1 and the map 2.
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

std::optional<std::string> EncodeValueJson(const Value& value) {
  JsonTextWriter writer;
  writer.Write(value);
  return std::move(writer).Finish();
}

std::optional<std::string> EncodeDocumentJson(const ValueMap& document) {
  JsonTextWriter writer(kMaxDocumentDepth);
  writer.WriteMap(document);
  return std::move(writer).Finish(kMaxDocumentBytes);
}

std::optional<ValueMap> DecodeDocumentJson(std::string_view json) {
  ValueMap document;
  if (!DocumentJsonReader::Read(json, document)) return std::nullopt;
  return document;
}

bool DecodeDocumentJson(std::string_view json, ValueMap& document) { return DocumentJsonReader::Read(json, document); }

}  // namespace zr
