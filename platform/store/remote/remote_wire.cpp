/*
 * Translates between the store's types and the JSON text of requests, replies, watch events and
 * saved writes. The builders go through Dump and give nullopt when something cannot be encoded,
 * while the readers check the parsed shape before they fill a result. Lists are all or nothing:
 * one bad entry rejects the whole list. No function keeps state between calls, so the worker and
 * the watch threads can use them without a lock.
 */
#include "platform/store/remote/remote_wire.h"

#include <nlohmann/json.hpp>

#include "platform/store/value_json.h"

namespace zr::remote_wire {
namespace {

using Json = nlohmann::json;

// The false argument turns parse exceptions into a discarded value. Arrays and plain values are
// refused too, because the callers look keys up with value(), which throws on anything but an
// object.
std::optional<Json> Parse(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

std::optional<ValueMap> DocumentOf(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  // Goes back to text because the document decoder takes a string, not a parsed value.
  return DecodeDocumentJson(json.dump());
}

std::optional<std::string> Dump(const Json& json) {
  try {
    return json.dump();
  } catch (const Json::exception&) {
    return std::nullopt;  // a name that is not UTF-8
  }
}

std::optional<Json> WriteJson(const DocumentWrite& write) {
  std::optional<std::string> fields = write.Json();
  // The write encodes its fields as text; parsing that text again below nests them as an object
  // instead of a quoted string.
  if (!fields) return std::nullopt;
  return Json{{"kind", write.kind == DocumentWrite::Kind::Set ? "set" : "update"},
              {"collection", write.collection},
              {"id", write.id},
              {"fields", Json::parse(*fields)}};
}

std::optional<DocumentWrite> WriteFrom(const Json& json) {
  // A missing key yields null, which is not a string, so absent and wrongly typed names fail the
  // same test. This has to come before the get calls below, which throw on another type.
  if (!json.is_object() || !json.contains("fields") || !json.value("collection", Json()).is_string() ||
      !json.value("id", Json()).is_string()) {
    return std::nullopt;
  }
  std::optional<ValueMap> fields = DocumentOf(json["fields"]);
  std::string kind = json.value("kind", "");
  // Refusing unknown kinds here is what lets the next statement treat everything but "set" as an
  // update.
  if (!fields || (kind != "set" && kind != "update")) return std::nullopt;
  return DocumentWrite{kind == "set" ? DocumentWrite::Kind::Set : DocumentWrite::Kind::Update,
                       json["collection"].get<std::string>(), json["id"].get<std::string>(), std::move(*fields)};
}

}  // namespace

StoreStatus StatusOf(const HttpReply& reply) {
  if (reply.status == 200 || reply.status == 201) return StoreStatus::Ok;
  std::optional<Json> body = Parse(reply.body);
  // A 404 means a missing document only when the body says so; any other 404, such as one with an
  // HTML page, is Failed.
  if (reply.status == 404 && body && body->value("status", "") == "not_found") return StoreStatus::NotFound;
  return StoreStatus::Failed;
}

// Status 0 counts as no answer at all. A 503 counts only with the "unavailable" body, so other
// server errors are still taken as answers.
bool Unreachable(const HttpReply& reply) {
  if (reply.status == 0) return true;
  if (reply.status != 503) return false;
  std::optional<Json> body = Parse(reply.body);
  return body && body->value("status", "") == "unavailable";
}

VersionedSnapshot SnapshotOf(const std::string& text) {
  VersionedSnapshot result;
  std::optional<Json> body = Parse(text);
  if (!body || body->value("status", "") != "ok" || !body->value("id", Json()).is_string()) return result;
  result.snapshot.Id = (*body)["id"].get<std::string>();
  result.version = body->value("version", std::int64_t{0});
  // A missing document keeps its id and version: version 7 with exists false gives NotFound and 7.
  // An absent exists key is read as false.
  if (!body->value("exists", false)) {
    result.status = StoreStatus::NotFound;
    return result;
  }
  std::optional<ValueMap> data = body->contains("document") ? DocumentOf((*body)["document"]) : std::nullopt;
  // Returns a fresh value so that the id and version already filled in do not leave with a
  // failure.
  if (!data) return VersionedSnapshot{};
  result.status = StoreStatus::Ok;
  result.snapshot.Exists = true;
  result.snapshot.Data = std::move(*data);
  return result;
}

std::optional<std::vector<std::int64_t>> CommitVersions(const std::string& text) {
  std::optional<Json> body = Parse(text);
  if (!body || !body->value("versions", Json()).is_array()) return std::nullopt;
  std::vector<std::int64_t> versions;
  for (const Json& version : (*body)["versions"]) {
    // Skipping a bad entry would shift the later versions to other positions, so the whole list is
    // refused.
    if (!version.is_number_integer()) return std::nullopt;
    versions.push_back(version.get<std::int64_t>());
  }
  return versions;
}

// An empty vector gives "[]", not nullopt; WritesFrom reads the result back.
std::optional<std::string> WritesJson(const std::vector<DocumentWrite>& writes) {
  Json list = Json::array();
  for (const DocumentWrite& write : writes) {
    std::optional<Json> json = WriteJson(write);
    if (!json) return std::nullopt;
    list.push_back(std::move(*json));
  }
  return Dump(list);
}

std::optional<std::vector<DocumentWrite>> WritesFrom(const std::string& text) {
  Json list = Json::parse(text, nullptr, false);
  // Parse accepts only objects, so the array is parsed directly; a discarded value is not an array
  // either, and this one test covers both.
  if (!list.is_array()) return std::nullopt;
  std::vector<DocumentWrite> writes;
  for (const Json& item : list) {
    std::optional<DocumentWrite> write = WriteFrom(item);
    if (!write) return std::nullopt;
    writes.push_back(std::move(*write));
  }
  return writes;
}

std::optional<std::string> CommitBody(const std::string& writesJson, const std::vector<VersionedRef>& preconditions) {
  Json list = Json::array();
  for (const VersionedRef& ref : preconditions) {
    list.push_back({{"collection", ref.collection}, {"id", ref.id}, {"version", ref.version}});
  }
  std::optional<std::string> conditions = Dump(list);
  if (!conditions) return std::nullopt;
  // The writes are pasted in unchanged, so writesJson must already be valid JSON, as WritesJson
  // produces. With "[]" and no preconditions the body is {"writes":[],"preconditions":[]}.
  return "{\"writes\":" + writesJson + ",\"preconditions\":" + *conditions + "}";
}

std::optional<std::string> QueryBody(const Query& query) {
  // Indexed by the enum's numeric value: the names must stay in the order of the kinds, and a new
  // kind needs its entry at the same position.
  static const char* kKinds[] = {"all", "equals", "id", "at_least", "top", "contains"};
  Json json{{"kind", kKinds[static_cast<int>(query.kind)]},
            {"collection", query.collection},
            {"field", query.field},
            {"minimum", query.minimum},
            {"limit", query.limit}};
  std::optional<std::string> value = EncodeValueJson(query.value);
  // A value that cannot be encoded is sent as null and does not fail the query.
  json["value"] = value ? Json::parse(*value) : Json();
  return Dump(json);
}

// The name table depends on the enum's order here too. The since time travels as a bare tick
// count, so its unit is that of the field's clock type, and changing that type changes the
// request.
std::optional<std::string> CountBody(const CountQuery& query) {
  static const char* kKinds[] = {"greater", "equal_before_id", "ahead", "all", "at_or_after", "longer_than"};
  return Dump(Json{{"kind", kKinds[static_cast<int>(query.kind)]},
                   {"collection", query.collection},
                   {"field", query.field},
                   {"value", query.value},
                   {"id", query.id},
                   {"since", query.since.time_since_epoch().count()}});
}

std::optional<QuerySnapshot> QueryResultOf(const std::string& text) {
  std::optional<Json> body = Parse(text);
  if (!body || !body->value("documents", Json()).is_array()) return std::nullopt;
  QuerySnapshot result;
  for (const Json& item : (*body)["documents"]) {
    // For an item that is not an object contains() is false, so the missing data ends the check
    // below before value() could throw.
    std::optional<ValueMap> data = item.contains("document") ? DocumentOf(item["document"]) : std::nullopt;
    if (!data || !item.value("id", Json()).is_string()) return std::nullopt;
    result.Documents.push_back({item["id"].get<std::string>(), true, std::move(*data)});
  }
  return result;
}

// Keeps a count of 0 apart from a reply without a usable count, which gives nullopt.
std::optional<std::int64_t> CountOf(const std::string& text) {
  std::optional<Json> body = Parse(text);
  if (!body || !body->value("count", Json()).is_number_integer()) return std::nullopt;
  return (*body)["count"].get<std::int64_t>();
}

// True for a new entry, false for one that was already there, and nullopt for any other outcome,
// so callers must test for a value before reading the bool.
std::optional<bool> AppendedOf(const std::string& text) {
  std::optional<Json> body = Parse(text);
  if (!body) return std::nullopt;
  std::string outcome = body->value("outcome", "");
  if (outcome != "appended" && outcome != "already_there") return std::nullopt;
  return outcome == "appended";
}

}  // namespace zr::remote_wire
