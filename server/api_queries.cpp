/*
 * Answers query and count requests: the JSON body becomes a Query or CountQuery, AccessPolicy
 * decides whether the caller may run it, and the rows or the number go out as JSON.
 * KeptQueryAnswer tries the top-query cache without a connection; when it gives nullopt, RunQuery
 * starts again from the body, reads the database and offers the rows to that cache. Cached rows
 * are shared between callers, so both paths check permission first and reduce each document to the
 * caller's view while writing the answer.
 */
#include "server/access_policy.h"
#include "server/api_handlers.h"
#include "server/api_json.h"

namespace zr::server {
namespace {

// A missing key and one that is not a string both read as empty text, so callers cannot tell them
// apart. The contains test comes first because operator[] on a const json needs the key to exist.
std::string TextOf(const nlohmann::json& body, const char* key) {
  return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
}

// Only JSON integers count: 10 is accepted, while 10.0 and "10" give nullopt.
std::optional<std::int64_t> IntOf(const nlohmann::json& body, const char* key) {
  if (!body.contains(key) || !body[key].is_number_integer()) return std::nullopt;
  return body[key].get<std::int64_t>();
}

// {"kind":"all"|"equals"|"id"|"at_least"|"top"|"contains","collection","field","value","minimum","limit"}
std::optional<Query> QueryFrom(const nlohmann::json& body) {
  std::string kind = TextOf(body, "kind");
  std::string collection = TextOf(body, "collection");
  std::string field = TextOf(body, "field");
  if (kind == "all") return Query::All(collection);
  if (kind == "id") return Query::WhereIdEquals(collection, TextOf(body, "value"));
  if (kind == "equals" && body.contains("value")) {
    // A value the store cannot decode matches no later kind and ends in the nullopt below.
    std::optional<Value> value = ValueFrom(body["value"]);
    if (value) return Query::WhereEquals(collection, field, std::move(*value));
  }
  if (kind == "at_least" && IntOf(body, "minimum")) {
    return Query::WhereAtLeastDescending(collection, field, *IntOf(body, "minimum"));
  }
  if (kind == "top" && IntOf(body, "limit")) return Query::TopDescending(collection, field, *IntOf(body, "limit"));
  if (kind == "contains" && IntOf(body, "limit") && body.contains("value") && body["value"].is_string()) {
    return Query::WhereContains(collection, field, body["value"].get<std::string>(), *IntOf(body, "limit"));
  }
  return std::nullopt;
}

// {"kind":"greater"|"equal_before_id"|"ahead"|"all"|"at_or_after"|"longer_than","collection","field","value",
//  "id","since"}: "since" in microseconds, for at_or_after
std::optional<CountQuery> CountFrom(const nlohmann::json& body) {
  std::string kind = TextOf(body, "kind");
  std::optional<std::int64_t> value = IntOf(body, "value");
  // An integer value is required whatever the kind, so {"kind":"all"} without one gives nullopt.
  if (!value) return std::nullopt;
  std::string collection = TextOf(body, "collection");
  std::string field = TextOf(body, "field");
  if (kind == "greater") return CountQuery::Greater(collection, field, *value);
  if (kind == "equal_before_id") return CountQuery::EqualBeforeId(collection, field, *value, TextOf(body, "id"));
  if (kind == "ahead") return CountQuery::Ahead(collection, field, *value, TextOf(body, "id"));
  if (kind == "all") return CountQuery::All(collection);
  if (kind == "longer_than") return CountQuery::LongerThan(collection, field, *value);
  if (kind == "at_or_after" && IntOf(body, "since")) {
    return CountQuery::AtOrAfter(collection, field, UtcTime(std::chrono::microseconds(*IntOf(body, "since"))));
  }
  return std::nullopt;
}

// The query of a request body, or the refusal to send.
std::optional<Query> AllowedQuery(const Caller& caller, const ApiRequest& request, ApiResponse* refusal) {
  std::optional<nlohmann::json> body = ParseEnvelope(request.body);
  // Valid JSON that is not an object, such as [1], is refused like a body that does not parse.
  std::optional<Query> query = body && body->is_object() ? QueryFrom(*body) : std::nullopt;
  if (!query) {
    *refusal = Error(400, "invalid", "expected a query: kind, collection, field, value, minimum or limit");
    return std::nullopt;
  }
  if (!AccessPolicy::MayQuery(caller, *query)) {
    *refusal = StatusError(DbStatus::Forbidden);
    return std::nullopt;
  }
  return query;
}

ApiResponse QueryAnswer(const Caller& caller, const Query& query, const std::vector<StoredDocument>& documents) {
  std::string answer = "{\"status\":\"ok\",\"documents\":[";
  for (const StoredDocument& document : documents) {
    std::optional<std::string> view = AccessPolicy::ViewJson(caller, query.collection, document);
    // One document without a view refuses the whole answer instead of being left out, and RunQuery
    // then stores nothing.
    if (!view) return StatusError(DbStatus::Forbidden);
    // Comparing addresses finds the first element, so a comma goes before every other one and an
    // empty list gives [].
    if (&document != &documents.front()) answer += ',';
    answer += "{\"id\":" + JsonText(document.id) + ",\"version\":" + std::to_string(document.version) +
              ",\"document\":" + *view + "}";
  }
  return Json(200, answer + "]}");
}

}  // namespace

std::optional<ApiResponse> KeptQueryAnswer(const Caller& caller, const ApiRequest& request,
                                           const ApiServices& services) {
  ApiResponse refusal;
  std::optional<Query> query = AllowedQuery(caller, request, &refusal);
  // A refusal is a final answer too; only a cache miss returns nullopt and sends the request on to
  // RunQuery.
  if (!query) return refusal;
  TopQueryCache::Documents kept = services.topQueries.Find(*query);
  if (kept == nullptr) return std::nullopt;
  return QueryAnswer(caller, *query, *kept);
}

ApiResponse RunQuery(const ApiCall& call) {
  ApiResponse refusal;
  std::optional<Query> query = AllowedQuery(call.caller, call.request, &refusal);
  if (!query) return refusal;
  // Begin comes before the read so that the ticket given to Store dates from before the rows were
  // read. Taken afterwards, it could not account for a write that landed during the read.
  TopQueryCache::Ticket ticket = call.services.topQueries.Begin(query->collection);
  QueryRead read = call.services.reads.Run(call.connection, *query, call.services.maxQueryRows, DocumentForm::WireText);
  if (read.status != DbStatus::Ok) return StatusError(read.status);
  ApiResponse answer = QueryAnswer(call.caller, *query, read.documents);
  // The rows are moved only after the answer text was built from them. They are stored whole, not
  // as this caller's view, because the next caller's view may differ.
  if (answer.status == 200) call.services.topQueries.Store(*query, ticket, std::move(read.documents));
  return answer;
}

ApiResponse RunCount(const ApiCall& call) {
  std::optional<nlohmann::json> body = ParseEnvelope(call.request.body);
  std::optional<CountQuery> query = body && body->is_object() ? CountFrom(*body) : std::nullopt;
  if (!query) return Error(400, "invalid", "expected a count: kind, collection, field, value and id");
  if (!AccessPolicy::MayCount(call.caller, *query)) return StatusError(DbStatus::Forbidden);
  CountRead read = call.services.reads.Count(call.connection, *query);
  if (read.status != DbStatus::Ok) return StatusError(read.status);
  return Json(200, "{\"status\":\"ok\",\"count\":" + std::to_string(read.count) + "}");
}

}  // namespace zr::server
