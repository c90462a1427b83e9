#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/api_handlers.h"
#include "server/api_request.h"
#include "server/device_secret_cache.h"
#include "server/pg_pool.h"

namespace zr::server {

// Finds the handler of a request, proves its caller, and runs both on a
// database thread, unless the caller is proven and the answer found without
// the database (a kept top query). Routes (all under /v1, bodies in JSON):
//   GET  health                       no credentials
//   POST accounts                     no credentials: a new account ID and device secret
//   POST sign-in                      no credentials: {"provider","token"} -> a device secret
//   POST link                         {"provider","token"}: store the verified ID in "Auth"
//   GET|PUT|PATCH documents/C/ID      read, replace, update named fields
//   POST commit                       writes (and version preconditions), all or nothing
//   POST query, POST count            the store's queries and counts
//   POST friends/OWNER/append         the caller's entry joins OWNER's friends list
//   GET  watch/C/ID                   server-sent events: the document now and after each change
//   GET  statistics                   operator: the statistics page's counts of accounts
//   POST statistics/find              operator: {"name"}: the first account whose name holds it
// Credentials: "Authorization: Bearer <device secret>", "Operator <key>" or "Admin <key>".
class ApiRouter {
 public:
  // SHA-256 of the operator and admin keys; empty when the key is not set.
  struct KeyHashes {
    std::string operatorKey;
    std::string adminKey;
  };
  using Done = std::function<void(ApiResponse, Caller)>;

  ApiRouter(PgPool& pool, ApiServices services, KeyHashes keys, DeviceSecretCache& secrets);

  // Calls `done` exactly once: at once for a request that needs no database,
  // else from this network thread's ShardReads or from a database thread.
  void Handle(ApiRequest request, Done done);

 private:
  using Handler = ApiResponse (*)(const ApiCall&);
  // The answer without the database, or nullopt when the handler must run.
  using Shortcut = std::optional<ApiResponse> (*)(const Caller&, const ApiRequest&, const ApiServices&);
  struct Route {
    Handler handler = nullptr;
    bool needsCaller = true;
    bool watch = false;
    Shortcut shortcut = nullptr;
  };
  // Who the Authorization header proves, as far as it can be told without
  // the database: a device secret the cache does not hold is Unknown.
  struct Proof {
    enum class Outcome { Proven, Refused, Unknown };
    Outcome outcome = Outcome::Refused;
    Caller caller;
    std::string secretHash;  // Unknown only
  };

  std::optional<Route> Find(const ApiRequest& request, ApiResponse* refusal) const;
  Proof Prove(std::string_view header) const;
  // The caller, or nullopt with the refusal (401, or 503 without a database).
  std::optional<Caller> Authenticate(PgConnection& connection, std::string_view header, ApiResponse* refusal) const;
  bool AnsweredWithoutDatabase(const ApiRequest& request, const Route& route, const Done& done) const;
  // True when the read went to this thread's ShardReads (which then has the
  // request and `done`); false leaves both as they were.
  bool ReadOnShard(ApiRequest& request, const Route& route, Done& done);
  void Submit(ApiRequest request, const Route& route, Done done);
  ApiResponse Run(PgConnection& connection, const ApiRequest& request, const Route& route, Caller& caller) const;
  static ApiResponse StartWatch(const ApiRequest& request, const Caller& caller);

  PgPool& _pool;
  ApiServices _services;
  KeyHashes _keys;
  DeviceSecretCache& _secrets;
};

}  // namespace zr::server
