#include <chrono>

#include "server/access_policy.h"
#include "server/api_handlers.h"
#include "server/api_json.h"
#include "server/pg_document_codec.h"

namespace zr::server {
namespace {

// The instant at a field holding a timestamp ({"$ts": microseconds} in the column).
std::string Instant(const char* field) {
  return std::string("(CASE WHEN jsonb_typeof(data #> '{") + field + ",$ts}') = 'number' THEN (data #>> '{" + field +
         ",$ts}')::bigint END)";
}

const std::string& CountsSql() {
  static const std::string sql =
      "SELECT count(*), count(*) FILTER (WHERE " + Instant("LastLoginTime") +
      " >= $1::bigint), count(*) FILTER (WHERE " + Instant("LastLoginTime") +
      " >= $2::bigint), count(*) FILTER (WHERE " + Instant("CreatedTime") + " >= $1::bigint), count(*) FILTER (WHERE " +
      Instant("CreatedTime") +
      " >= $2::bigint), count(*) FILTER (WHERE jsonb_typeof(data -> 'UnlockedThemes') = 'array' AND "
      "jsonb_array_length(data -> 'UnlockedThemes') > 1) FROM documents WHERE collection = 'AccountInfo'";
  return sql;
}

constexpr const char* kFindByName =
    "SELECT id, version, data::text FROM documents WHERE collection = 'AccountInfo' AND "
    "jsonb_typeof(data -> 'DisplayName') = 'string' AND strpos(data ->> 'DisplayName', $1) > 0 ORDER BY id LIMIT 1";

bool IsOperator(const Caller& caller) {
  return caller.kind == Caller::Kind::Operator || caller.kind == Caller::Kind::Admin;
}

}  // namespace

// The counts of the statistics page, counted where the accounts are: all of
// them, logins and creations at or after an hour and a day before now (to the
// second), and accounts owning more than the starting theme.
ApiResponse AccountStatistics(const ApiCall& call) {
  if (!IsOperator(call.caller)) return StatusError(DbStatus::Forbidden);
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  auto micros = [&](std::chrono::hours back) {
    return std::chrono::duration_cast<std::chrono::microseconds>((now - back).time_since_epoch()).count();
  };
  PgResult result = call.connection.Exec(
      CountsSql(), PgParams().Int(micros(std::chrono::hours(1))).Int(micros(std::chrono::hours(24))));
  if (!result.Ok() || result.Rows() != 1)
    return StatusError(result.Ok() ? DbStatus::Failed : FromFailure(result.Failure()));
  const char* names[] = {"players",         "playedLastHour", "playedLastDay",
                         "createdLastHour", "createdLastDay", "boughtThemes"};
  std::string body = "{\"status\":\"ok\"";
  for (int column = 0; column < 6; ++column) {
    body += ",\"" + std::string(names[column]) + "\":" + std::to_string(result.Int(0, column));
  }
  return Json(200, body + "}");
}

// {"name": "..."}: the first account, in ID order, whose display name holds
// the text (exact, case-sensitive), as the operator sees it.
ApiResponse FindAccountByName(const ApiCall& call) {
  if (!IsOperator(call.caller)) return StatusError(DbStatus::Forbidden);
  std::optional<nlohmann::json> body = ParseEnvelope(call.request.body);
  if (!body || !body->is_object() || !body->contains("name") || !(*body)["name"].is_string() ||
      (*body)["name"].get<std::string>().empty()) {
    return Error(400, "invalid", "expected {\"name\": \"...\"}");
  }
  std::string name = (*body)["name"].get<std::string>();
  if (name.find('\0') != std::string::npos) return Error(400, "invalid", "a name holds no NUL");
  PgResult result = call.connection.Exec(kFindByName, PgParams().Text(name));
  if (!result.Ok()) return StatusError(FromFailure(result.Failure()));
  if (result.Rows() == 0) return Json(200, SnapshotJson("", 0, nullptr));
  std::string id = result.Bytes(0, 0);
  std::optional<ValueMap> data = DecodeFromPg(result.Text(0, 2));
  if (!data) return StatusError(DbStatus::Failed);
  std::optional<ValueMap> view = AccessPolicy::View(call.caller, "AccountInfo", id, *data);
  if (!view) return StatusError(DbStatus::Forbidden);
  return Json(200, SnapshotJson(id, result.Int(0, 1), &*view));
}

}  // namespace zr::server
