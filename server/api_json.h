#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/store/value.h"
#include "server/api_request.h"
#include "server/db_status.h"

namespace zr::server {

// The wire form. Documents and values travel in the store's own JSON form
// (platform/store/value_json.h: timestamps and special doubles tagged, '$'
// keys escaped). A request body is at most kMaxBodyBytes of UTF-8 JSON; a
// document in it is nested at most kMaxDocumentDepth deep, and the request
// around it adds at most kEnvelopeDepth levels.
inline constexpr int kEnvelopeDepth = 3;

// A request body parsed as JSON, or nullopt when it is not UTF-8 JSON or is
// nested too deep.
std::optional<nlohmann::json> ParseEnvelope(std::string_view body);
// Nesting of JSON text ({} and [] outside strings); stops counting past `limit`.
int JsonNesting(std::string_view text, int limit);

std::optional<ValueMap> DocumentFrom(const nlohmann::json& json);
std::optional<Value> ValueFrom(const nlohmann::json& json);
// The store's JSON text of a stored document (always encodable: it was checked when written).
std::string WireDocument(const ValueMap& document);

// {"status":"ok","exists":...,"id":...,"version":...,"document":{...}}; data null: it does not exist.
std::string SnapshotJson(const std::string& id, std::int64_t version, const ValueMap* data);
// The same around a document's wire JSON text.
std::string SnapshotJson(const std::string& id, std::int64_t version, std::string_view documentJson);
std::string JsonText(std::string_view text);

ApiResponse Json(int status, std::string body);
ApiResponse Error(int status, std::string_view code, std::string_view message);
// The answer for a status other than Ok.
ApiResponse StatusError(DbStatus status);

}  // namespace zr::server
