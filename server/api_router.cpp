/*
 * Takes a request from its route to its one call of done. Handle tries three ways in order: the
 * route's shortcut, a document read on this thread's ShardReads, and a job on the database pool,
 * where Run authenticates and calls the handler. The first two need a caller that Prove can settle
 * from the header and the device-secret cache alone; otherwise they leave the request and done
 * intact for Submit. Authenticate fills that cache after a database lookup, so later requests with
 * the same secret can take the quicker ways.
 */
#include "server/api_router.h"

#include "platform/store/store_checks.h"
#include "server/access_policy.h"
#include "server/api_json.h"
#include "server/credentials.h"
#include "server/shard_reads.h"

namespace zr::server {
namespace {

ApiResponse Health(const ApiCall& call) {
  PgResult result = call.connection.Run("SELECT 1");
  return result.Ok() ? Json(200, "{\"status\":\"ok\"}") : StatusError(FromFailure(result.Failure()));
}

ApiResponse Unauthorized() { return Error(401, "unauthorized", "missing or unknown credentials"); }

// The size is compared first, so path[0] exists. A match on three segments also lets later code
// index path[1] and path[2] without checking.
bool Is(const ApiRequest& request, std::string_view first, std::size_t segments) {
  return request.path.size() == segments && request.path[0] == first;
}

}  // namespace

ApiRouter::ApiRouter(PgPool& pool, ApiServices services, KeyHashes keys, DeviceSecretCache& secrets)
    : _pool(pool), _services(services), _keys(std::move(keys)), _secrets(secrets) {}

std::optional<ApiRouter::Route> ApiRouter::Find(const ApiRequest& request, ApiResponse* refusal) const {
  const std::string& method = request.method;
  // Called once the path has matched, so a wrong method gives 405 naming the right one, while an
  // unknown path falls through to 404.
  auto only = [&](const char* allowed, Route route) -> std::optional<Route> {
    if (method == allowed) return route;
    *refusal = Error(405, "method_not_allowed", std::string("use ") + allowed);
    return std::nullopt;
  };
  if (Is(request, "documents", 3)) {
    if (method == "GET") return Route{GetDocument};
    if (method == "PUT") return Route{PutDocument};
    if (method == "PATCH") return Route{PatchDocument};
    *refusal = Error(405, "method_not_allowed", "use GET, PUT or PATCH");
    return std::nullopt;
  }
  if (Is(request, "health", 1)) return only("GET", Route{Health, false});
  if (Is(request, "accounts", 1)) return only("POST", Route{CreateAccount, false});
  if (Is(request, "sign-in", 1)) return only("POST", Route{SignIn, false});
  if (Is(request, "link", 1)) return only("POST", Route{LinkProvider});
  if (Is(request, "commit", 1)) return only("POST", Route{CommitWrites});
  if (Is(request, "query", 1)) return only("POST", Route{RunQuery, true, false, KeptQueryAnswer});
  if (Is(request, "count", 1)) return only("POST", Route{RunCount});
  if (Is(request, "friends", 3) && request.path[2] == "append") return only("POST", Route{AppendFriend});
  if (Is(request, "statistics", 1)) return only("GET", Route{AccountStatistics});
  if (Is(request, "statistics", 2) && request.path[1] == "find") return only("POST", Route{FindAccountByName});
  // A watch has no handler, so Run must branch on the watch flag before it reaches the handler
  // call.
  if (Is(request, "watch", 3)) return only("GET", Route{nullptr, true, true});
  *refusal = Error(404, "no_route", "no such operation");
  return std::nullopt;
}

ApiRouter::Proof ApiRouter::Prove(std::string_view header) const {
  Proof proof;
  if (header.empty()) {
    proof.outcome = Proof::Outcome::Proven;  // anonymous
    return proof;
  }
  std::size_t space = header.find(' ');
  std::string_view scheme = header.substr(0, space);
  // Without a space, find gives npos: the whole header becomes the scheme and the secret stays
  // empty, which is refused. "Bearer abc" splits into Bearer and abc.
  std::string_view secret = space == std::string_view::npos ? std::string_view() : header.substr(space + 1);
  if (secret.empty()) return proof;
  if (scheme == "Operator" || scheme == "Admin") {
    const std::string& expected = scheme == "Admin" ? _keys.adminKey : _keys.operatorKey;
    // A key that is not set has an empty hash, and its scheme is then refused whatever secret is
    // sent.
    if (expected.empty() || !Credentials::SameHash(Credentials::Hash(secret), expected)) return proof;
    proof.outcome = Proof::Outcome::Proven;
    proof.caller.kind = scheme == "Admin" ? Caller::Kind::Admin : Caller::Kind::Operator;
    return proof;
  }
  if (scheme != "Bearer") return proof;
  proof.secretHash = Credentials::Hash(secret);
  std::optional<std::string> account = _secrets.Find(proof.secretHash);
  if (!account) {
    // A cache miss does not make the secret wrong, so it is not Refused; Authenticate looks the
    // hash up in the database.
    proof.outcome = Proof::Outcome::Unknown;
    return proof;
  }
  proof.outcome = Proof::Outcome::Proven;
  proof.caller.kind = Caller::Kind::Player;
  proof.caller.accountId = std::move(*account);
  return proof;
}

std::optional<Caller> ApiRouter::Authenticate(PgConnection& connection, std::string_view header,
                                              ApiResponse* refusal) const {
  Proof proof = Prove(header);
  if (proof.outcome == Proof::Outcome::Proven) return proof.caller;
  if (proof.outcome == Proof::Outcome::Refused) {
    *refusal = Unauthorized();
    return std::nullopt;
  }
  Caller caller;
  DbStatus status = Credentials::AccountOf(connection, proof.secretHash, &caller.accountId);
  // NotFound means that no account has this secret, so it becomes 401 instead of a document's 404.
  // Other failures, such as 503, keep their own answer.
  if (status != DbStatus::Ok) {
    *refusal = status == DbStatus::NotFound ? Unauthorized() : StatusError(status);
    return std::nullopt;
  }
  _secrets.Store(std::move(proof.secretHash), caller.accountId);
  caller.kind = Caller::Kind::Player;
  return caller;
}

ApiResponse ApiRouter::StartWatch(const ApiRequest& request, const Caller& caller) {
  const std::string& collection = request.path[1];
  const std::string& id = request.path[2];
  if (!IsValidDocumentRef(collection, id)) return StatusError(DbStatus::Invalid);
  if (!AccessPolicy::MayWatch(caller, collection, id)) return StatusError(DbStatus::Forbidden);
  ApiResponse response;
  response.watch = true;
  response.collection = collection;
  response.id = id;
  return response;
}

ApiResponse ApiRouter::Run(PgConnection& connection, const ApiRequest& request, const Route& route,
                           Caller& caller) const {
  ApiResponse refusal;
  std::optional<Caller> proven = Authenticate(connection, request.authorization, &refusal);
  if (!proven) return refusal;
  // Set before the checks below, so done learns who asked even when they refuse the request. A
  // failed authentication leaves the default Caller.
  caller = *proven;
  if (route.needsCaller && caller.kind == Caller::Kind::Anonymous) return Unauthorized();
  if (route.watch) {
    // A watch starts only while the database answers; the stream sends the document itself.
    ApiResponse watch = StartWatch(request, caller);
    if (!watch.watch) return watch;
    // Only the Unavailable status stops the watch; a document that does not exist yet can still be
    // watched.
    DocumentRead read = _services.reads.Read(connection, watch.collection, watch.id);
    return read.status == DbStatus::Unavailable ? StatusError(read.status) : watch;
  }
  return route.handler(ApiCall{connection, caller, request, _services});
}

bool ApiRouter::AnsweredWithoutDatabase(const ApiRequest& request, const Route& route, const Done& done) const {
  if (route.shortcut == nullptr) return false;
  Proof proof = Prove(request.authorization);
  // The shortcut bypasses Run and its needsCaller check, so an anonymous caller is sent on to Run
  // for the 401, and an Unknown one for the database lookup.
  if (proof.outcome != Proof::Outcome::Proven || proof.caller.kind == Caller::Kind::Anonymous) return false;
  std::optional<ApiResponse> answer = route.shortcut(proof.caller, request, _services);
  if (!answer) return false;
  done(std::move(*answer), proof.caller);
  return true;
}

// A document read goes on the network thread's own connection when the
// caller is proven without the database and may read it; the rest, and a
// read whose connection was lost, go to the database threads.
bool ApiRouter::ReadOnShard(ApiRequest& request, const Route& route, Done& done) {
  ShardReads* shard = route.handler == GetDocument ? ShardReads::OnThisThread() : nullptr;
  if (shard == nullptr) return false;
  Proof proof = Prove(request.authorization);
  if (proof.outcome != Proof::Outcome::Proven || proof.caller.kind == Caller::Kind::Anonymous) return false;
  const std::string& collection = request.path[1];
  const std::string& id = request.path[2];
  if (!IsValidDocumentRef(collection, id) || !AccessPolicy::MayRead(proof.caller, collection, id)) return false;
  // Moving the request hands over its path vector's buffer, so collection and id still refer to
  // live strings, now inside waiting. The pair is shared because the callback and the branch for
  // an unsent read both need it.
  auto waiting = std::make_shared<std::pair<ApiRequest, Done>>(std::move(request), std::move(done));
  bool sent = shard->Read(collection, id, [this, waiting, route, caller = proof.caller](DocumentRead read) {
    // The request starts over as a pool job, which authenticates again, and done is called from
    // Submit's side instead of here.
    if (read.status == DbStatus::Unavailable) return Submit(std::move(waiting->first), route, waiting->second);
    waiting->second(DocumentAnswer(caller, waiting->first.path[1], read), caller);
  });
  if (!sent) {
    // Handle still needs both for Submit. This relies on a false from Read meaning that the
    // callback will not run, or done would be called twice.
    request = std::move(waiting->first);
    done = std::move(waiting->second);
  }
  return sent;
}

void ApiRouter::Handle(ApiRequest request, Done done) {
  ApiResponse refusal;
  std::optional<Route> route = Find(request, &refusal);
  if (!route) {
    done(std::move(refusal), Caller());
    return;
  }
  if (AnsweredWithoutDatabase(request, *route, done) || ReadOnShard(request, *route, done)) return;
  Submit(std::move(request), *route, std::move(done));
}

void ApiRouter::Submit(ApiRequest request, const Route& route, Done done) {
  // done is copied, not moved, because it is needed again below when the pool takes no job.
  auto shared = std::make_shared<std::pair<ApiRequest, Done>>(std::move(request), done);
  // The route is captured by value, since the one in Handle may be gone when the job runs.
  bool queued = _pool.Submit([this, shared, route](PgConnection* connection) {
    Caller caller;
    if (connection == nullptr) {
      shared->second(StatusError(DbStatus::Unavailable), caller);
      return;
    }
    ApiResponse response = Run(*connection, shared->first, route, caller);
    shared->second(std::move(response), caller);
  });
  if (!queued) {
    ApiResponse busy = Error(503, "busy", "too many requests waiting for the database");
    busy.retryAfterSeconds = 1;
    done(std::move(busy), Caller());
  }
}

}  // namespace zr::server
