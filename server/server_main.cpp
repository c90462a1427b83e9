// zirurize-server: the store server. See server/api_router.h for the API and
// README.md for running it.
#include <cstdio>
#include <iostream>

#include <boost/asio/signal_set.hpp>

#include "platform/log.h"
#include "server/api_router.h"
#include "server/device_secret_cache.h"
#include "server/http_server.h"
#include "server/pg_pool.h"
#include "server/pg_schema.h"
#include "server/server_settings.h"
#include "server/shard_reads.h"
#include "server/top_query_cache.h"
#include "server/watch_hub.h"

namespace {

using namespace zr::server;

bool PrepareDatabase(const ServerSettings& settings, const PgSchema& schema) {
  std::string error;
  std::unique_ptr<PgConnection> connection = PgConnection::Connect(settings.database, &error);
  if (connection == nullptr) {
    std::cerr << "zirurize-server: cannot reach the database: " << error;
    return false;
  }
  if (!schema.Apply(*connection, &error)) {
    std::cerr << "zirurize-server: " << error << "\n";
    return false;
  }
  return true;
}

// A null result has two meanings that *ok tells apart: true when no key path is set, which leaves
// provider sign-in off, and false when the key could not be loaded, which ends the start-up.
std::unique_ptr<ProviderTokenVerifier> LoadVerifier(const ServerSettings& settings, bool* ok) {
  *ok = true;
  if (settings.issuerKeyPath.empty()) return nullptr;
  std::string error;
  auto verifier =
      ProviderTokenVerifier::FromPemFile(settings.issuerKeyPath, settings.issuer, settings.audience, &error);
  if (verifier == nullptr) {
    std::cerr << "zirurize-server: " << error << "\n";
    *ok = false;
  }
  return verifier;
}

// Locals are destroyed in reverse order, so each may refer to those built before it, as the writer
// does to reads and topQueries. Keep that order when adding one.
int Serve(const ServerSettings& settings, const PgSchema& schema, const ProviderTokenVerifier* verifier) {
  PgPool pool(settings.database, settings.databaseThreads, settings.maxQueuedJobs);
  PgReads reads(schema);
  TopQueryCache topQueries(settings.topQueryLifetime);
  PgWriter writer(reads, topQueries);
  DeviceSecretCache secrets(settings.secretLifetime);
  ApiRouter router(pool, ApiServices{reads, writer, verifier, settings.maxQueryRows, topQueries},
                   ApiRouter::KeyHashes{settings.operatorKeyHash, settings.adminKeyHash}, secrets);
  WatchHub hub(settings.database, pool, reads);
  SessionLimits limits;
  limits.readTimeout = settings.readTimeout;
  // There is one setting for both directions, so --read-timeout-ms sets the write limit too.
  limits.writeTimeout = settings.readTimeout;
  limits.heartbeat = settings.heartbeat;
  limits.logRequests = settings.logRequests;
  HttpServer server(router, hub, limits, settings.maxConnections, settings.networkThreads);
  std::string error;
  if (!server.Listen(settings.address, settings.port, &error)) {
    std::cerr << "zirurize-server: " << error << "\n";
    return 1;
  }
  // Declared after the server and so destroyed before it, as their sockets are bound to the
  // contexts it hands out. Each becomes current for its thread only once its context runs.
  std::vector<std::unique_ptr<ShardReads>> shardReads;
  for (boost::asio::io_context* shard : server.ShardContexts()) {
    shardReads.push_back(std::make_unique<ShardReads>(*shard, pool, settings.database));
  }
  hub.Start();
  boost::asio::signal_set signals(server.MainContext(), SIGINT, SIGTERM);
  signals.async_wait([&](boost::system::error_code, int) { server.Stop(); });
  // With --port 0 the system picks the port, so the one printed comes from the server, not from
  // the settings.
  std::printf("zirurize-server listening on %s:%u\n", settings.address.c_str(), server.Port());
  // Run blocks next, and a piped stdout would otherwise hold the line back in its buffer.
  std::fflush(stdout);
  server.Run();
  // Jobs still queued use the router and the hub: finish them while both exist.
  hub.Stop();
  // Connect jobs of ShardReads hold a bare pointer to their object, so the pool stops before
  // shardReads goes out of scope.
  pool.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string message;
  bool help = false;
  std::optional<ServerSettings> settings = ServerSettings::FromArguments(argc, argv, &message, &help);
  // Exit codes: 0 for help, even when a bad flag follows it, 2 for bad flags, and 1 below for a
  // database, key or listen failure.
  if (!settings || help) {
    if (!message.empty()) std::cerr << "zirurize-server: " << message << "\n";
    std::cerr << ServerSettings::Usage();
    return help ? 0 : 2;
  }
  PgSchema schema(settings->schema);
  if (!PrepareDatabase(*settings, schema)) return 1;
  // Comes before the issuer key is loaded, so a run that only prepares the database does not need
  // a readable key.
  if (settings->applySchemaOnly) return 0;
  bool verifierOk = false;
  std::unique_ptr<ProviderTokenVerifier> verifier = LoadVerifier(*settings, &verifierOk);
  if (!verifierOk) return 1;
  // The verifier stays owned here and outlives the call; Serve gets a plain pointer, null when
  // provider sign-in is off.
  return Serve(*settings, schema, verifier.get());
}
