#include "server/server_settings.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>

#include "server/credentials.h"

namespace zr::server {
namespace {

std::optional<long long> Number(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads a secret from the environment, then removes it there.
std::string TakeSecretHash(const char* name) {
  const char* value = std::getenv(name);
  std::string hash = value != nullptr && *value != '\0' ? Credentials::Hash(value) : std::string();
  unsetenv(name);
  return hash;
}

const char* Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

bool Apply(ServerSettings& settings, std::string_view flag, std::string_view value, std::string* message) {
  std::optional<long long> number = Number(value);
  auto positive = [&](auto& field) {
    if (!number || *number <= 0) return false;
    field = static_cast<std::remove_reference_t<decltype(field)>>(*number);
    return true;
  };
  if (flag == "--address") settings.address = value;
  else if (flag == "--port") return number && *number >= 0 && *number < 65536 && (settings.port = static_cast<unsigned short>(*number), true);
  else if (flag == "--database") settings.database = value;
  else if (flag == "--threads") return positive(settings.networkThreads);
  else if (flag == "--db-threads") return positive(settings.databaseThreads);
  else if (flag == "--max-connections") return positive(settings.maxConnections);
  else if (flag == "--max-query-rows") return positive(settings.maxQueryRows);
  else if (flag == "--read-timeout-ms") return number && *number > 0 && (settings.readTimeout = std::chrono::milliseconds(*number), true);
  else if (flag == "--heartbeat-ms") return number && *number > 0 && (settings.heartbeat = std::chrono::milliseconds(*number), true);
  else if (flag == "--issuer-key") settings.issuerKeyPath = value;
  else if (flag == "--issuer") settings.issuer = value;
  else if (flag == "--audience") settings.audience = value;
  else if (flag == "--schema-ranked") settings.schema.rankedPaths.emplace_back(value);
  else if (flag == "--schema-equality") settings.schema.equalityPaths.emplace_back(value);
  else if (flag == "--schema-counted") {
    std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return false;
    settings.schema.countedFields.push_back({std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))});
  } else {
    *message = "unknown flag " + std::string(flag);
  }
  return message->empty();
}

}  // namespace

const char* ServerSettings::Usage() {
  return "usage: zirurize-server [flags]\n"
         "  --address ADDR         listen address (default 127.0.0.1; env ZR_SERVER_ADDRESS)\n"
         "  --port N               listen port, 0 for any free one (default 8080; env ZR_SERVER_PORT)\n"
         "  --database CONNINFO    libpq connection string (default dbname=zirurize; env ZR_DATABASE)\n"
         "  --threads N            network threads (default 2)\n"
         "  --db-threads N         database connections and threads (default 8)\n"
         "  --max-connections N    open connections before new ones get 503 (default 1024)\n"
         "  --max-query-rows N     rows one query may return (default 10000)\n"
         "  --read-timeout-ms N    a request must arrive whole within this (default 15000)\n"
         "  --heartbeat-ms N       keep-alive interval of watch streams (default 15000)\n"
         "  --issuer-key PEM       Ed25519 public key of the sign-in token issuer (env ZR_ISSUER_KEY)\n"
         "  --issuer NAME, --audience NAME   expected token issuer and audience\n"
         "  --schema-ranked PATH, --schema-equality PATH, --schema-counted COLLECTION:FIELD\n"
         "                         fields to index beside the game's own\n"
         "  --log-requests         one log line per request (never credentials or bodies)\n"
         "  --apply-schema         prepare the database, then exit\n"
         "Secrets from the environment only: ZR_OPERATOR_KEY (statistics reads), ZR_ADMIN_KEY (everything).\n";
}

std::optional<ServerSettings> ServerSettings::FromArguments(int argc, char** argv, std::string* message, bool* help) {
  ServerSettings settings;
  settings.schema = GameStoreSchema();
  settings.address = Env("ZR_SERVER_ADDRESS", settings.address.c_str());
  settings.database = Env("ZR_DATABASE", settings.database.c_str());
  settings.issuerKeyPath = Env("ZR_ISSUER_KEY", "");
  if (std::optional<long long> port = Number(Env("ZR_SERVER_PORT", "8080")); port && *port >= 0 && *port < 65536) {
    settings.port = static_cast<unsigned short>(*port);
  }
  settings.operatorKeyHash = TakeSecretHash("ZR_OPERATOR_KEY");
  settings.adminKeyHash = TakeSecretHash("ZR_ADMIN_KEY");
  *help = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag == "--help") *help = true;
    else if (flag == "--log-requests") settings.logRequests = true;
    else if (flag == "--apply-schema") settings.applySchemaOnly = true;
    else if (i + 1 >= argc || !Apply(settings, flag, argv[++i], message)) {
      if (message->empty()) *message = "bad value for " + std::string(flag);
      return std::nullopt;
    }
  }
  return settings;
}

}  // namespace zr::server
