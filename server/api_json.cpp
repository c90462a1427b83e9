/*
 * Converts between request or answer text and the store's documents, and maps database statuses to
 * HTTP answers. A body goes through ParseEnvelope, which counts its nesting before any tree is
 * built; DocumentFrom and ValueFrom then write its parts back to text for the store's own decoder.
 * Answers are joined as strings, so each piece put in must already be JSON, and plain text passes
 * through JsonText first.
 */
#include "server/api_json.h"

#include "platform/store/value_json.h"

namespace zr::server {

// Works on raw text before it is known to be JSON, so it does not check that brackets pair up and
// leaves malformed input to the parser. For {"a":["]"]} the result is 2, since the bracket inside
// the string is not counted.
int JsonNesting(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash covers exactly one following character, so \" stays inside the string while
      // \\" ends it.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      deepest = std::max(deepest, ++depth);
    else if (c == '}' || c == ']')
      --depth;
    // Depth grows by one at a time, so this returns limit + 1 and a deeply nested body is not
    // scanned to its end.
    if (deepest > limit) return deepest;
  }
  return deepest;
}

std::optional<nlohmann::json> ParseEnvelope(std::string_view body) {
  if (JsonNesting(body, kMaxDocumentDepth + kEnvelopeDepth + 1) > kMaxDocumentDepth + kEnvelopeDepth + 1) {
    return std::nullopt;  // one more for a tag inside the deepest document
  }
  // The last argument turns exceptions off, so bad input comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

std::optional<ValueMap> DocumentFrom(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  return DecodeDocumentJson(json.dump());
}

std::optional<Value> ValueFrom(const nlohmann::json& json) {
  // The decoder takes whole documents, so the value travels as a single field: 5 becomes {"v":5}
  // and is taken out again.
  std::optional<ValueMap> wrapped = DecodeDocumentJson(nlohmann::json::object({{"v", json}}).dump());
  if (!wrapped) return std::nullopt;
  return std::move(wrapped->at("v"));
}

std::string WireDocument(const ValueMap& document) { return EncodeDocumentJson(document).value_or("{}"); }

std::string JsonText(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

std::string SnapshotJson(const std::string& id, std::int64_t version, const ValueMap* data) {
  std::string body = "{\"status\":\"ok\",\"exists\":" + std::string(data != nullptr ? "true" : "false") +
                     ",\"id\":" + JsonText(id) + ",\"version\":" + std::to_string(version);
  if (data != nullptr) body += ",\"document\":" + WireDocument(*data);
  return body + "}";
}

// The document text is inserted as it is, neither escaped nor parsed, so it must be a complete
// JSON object.
std::string SnapshotJson(const std::string& id, std::int64_t version, std::string_view documentJson) {
  return "{\"status\":\"ok\",\"exists\":true,\"id\":" + JsonText(id) + ",\"version\":" + std::to_string(version) +
         ",\"document\":" + std::string(documentJson) + "}";
}

ApiResponse Json(int status, std::string body) {
  ApiResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

ApiResponse Error(int status, std::string_view code, std::string_view message) {
  return Json(status, "{\"status\":" + JsonText(code) + ",\"error\":" + JsonText(message) + "}");
}

ApiResponse StatusError(DbStatus status) {
  switch (status) {
    case DbStatus::Ok:
      return Json(200, "{\"status\":\"ok\"}");
    case DbStatus::NotFound:
      return Error(404, "not_found", "the document does not exist");
    case DbStatus::Conflict:
      return Error(409, "conflict", "a document changed since it was read");
    case DbStatus::Forbidden:
      return Error(403, "forbidden", "not allowed for this caller");
    case DbStatus::Invalid:
      return Error(400, "invalid", "refused names, or a document too large, too deep or not UTF-8");
    case DbStatus::TooLarge:
      return Error(413, "too_large", "the result has too many rows; use a count query");
    case DbStatus::Contended: {
      ApiResponse response = Error(503, "busy", "the write met repeated conflicts; try again");
      response.retryAfterSeconds = 1;
      return response;
    }
    case DbStatus::Unavailable: {
      ApiResponse response = Error(503, "unavailable", "the database cannot be reached");
      response.retryAfterSeconds = 1;
      return response;
    }
    case DbStatus::Failed:
      return Error(500, "failed", "the operation failed");
  }
  // Reached only by a value that no case names.
  return Error(500, "failed", "the operation failed");
}

}  // namespace zr::server
