/*
 * Builds the server's settings in three layers, each overriding the one before: the defaults in
 * ServerSettings, the environment, then the flags from left to right. FromArguments walks the
 * arguments and hands each flag that takes a value to Apply, which picks a setter by name. The
 * setters check the range and leave the field as it was when they refuse a value. A repeated flag
 * replaces the earlier value, except for the schema flags, which add to their lists.
 */
#include "server/server_settings.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>

#include "server/credentials.h"

namespace zr::server {
namespace {

// The whole text must be the number: "80x" stops at 'x' and is refused, as are empty text, a
// leading space or '+', and values too large for long long. "-5" passes, so the setters check the
// sign.
std::optional<long long> Number(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads a secret from the environment, then removes it there.
std::string TakeSecretHash(const char* name) {
  // The pointer leads into the environment itself, so the hash is made before unsetenv. An unset
  // and an empty variable both count as no key.
  const char* value = std::getenv(name);
  std::string hash = value != nullptr && *value != '\0' ? Credentials::Hash(value) : std::string();
  unsetenv(name);
  return hash;
}

// An empty variable counts as unset. The result points into the environment or at the fallback, so
// callers copy it at once.
const char* Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

template <class T>
bool SetPositive(T& field, std::optional<long long> number) {
  if (!number || *number <= 0) return false;
  field = static_cast<T>(*number);
  return true;
}

bool SetMilliseconds(std::chrono::milliseconds& field, std::optional<long long> number) {
  if (!number || *number <= 0) return false;
  field = std::chrono::milliseconds(*number);
  return true;
}

// Unlike SetMilliseconds this takes 0, which turns the cache in question off.
bool SetLifetime(std::chrono::milliseconds& field, std::optional<long long> number) {
  if (!number || *number < 0) return false;
  field = std::chrono::milliseconds(*number);
  return true;
}

// 0 is allowed and stands for any free port.
bool SetPort(unsigned short& port, std::optional<long long> number) {
  if (!number || *number < 0 || *number > 65535) return false;
  port = static_cast<unsigned short>(*number);
  return true;
}

bool SetCounted(StoreSchema& schema, std::string_view value) {
  // Only the first colon splits: "Players:Stats:Wins" gives the collection "Players" and the field
  // "Stats:Wins".
  std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return false;
  schema.countedFields.push_back({std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))});
  return true;
}

// One flag with its value; false for a bad value, with *message set for an unknown flag.
bool Apply(ServerSettings& settings, std::string_view flag, std::string_view value, std::string* message) {
  // Worked out for every flag, though the text and list flags ignore it. A refused number returns
  // false with *message still empty, which FromArguments turns into "bad value for".
  std::optional<long long> number = Number(value);
  if (flag == "--port") return SetPort(settings.port, number);
  if (flag == "--threads") return SetPositive(settings.networkThreads, number);
  if (flag == "--db-threads") return SetPositive(settings.databaseThreads, number);
  if (flag == "--max-connections") return SetPositive(settings.maxConnections, number);
  if (flag == "--max-query-rows") return SetPositive(settings.maxQueryRows, number);
  if (flag == "--read-timeout-ms") return SetMilliseconds(settings.readTimeout, number);
  if (flag == "--heartbeat-ms") return SetMilliseconds(settings.heartbeat, number);
  if (flag == "--top-cache-ms") return SetLifetime(settings.topQueryLifetime, number);
  if (flag == "--secret-cache-ms") return SetLifetime(settings.secretLifetime, number);
  if (flag == "--schema-counted") return SetCounted(settings.schema, value);
  std::map<std::string_view, std::string*> texts = {
      {"--address", &settings.address}, {"--database", &settings.database}, {"--issuer-key", &settings.issuerKeyPath},
      {"--issuer", &settings.issuer},   {"--audience", &settings.audience},
  };
  std::map<std::string_view, std::vector<std::string>*> lists = {{"--schema-ranked", &settings.schema.rankedPaths},
                                                                 {"--schema-equality", &settings.schema.equalityPaths}};
  if (auto text = texts.find(flag); text != texts.end())
    *text->second = value;
  else if (auto list = lists.find(flag); list != lists.end())
    list->second->emplace_back(value);
  else
    *message = "unknown flag " + std::string(flag);
  // Rests on *message being empty when the call began: text left there by the caller would make a
  // good text or list flag fail.
  return message->empty();
}

}  // namespace

// The defaults shown are written out by hand, so a changed initializer in ServerSettings has to be
// changed here as well.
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
         "  --top-cache-ms N       how long a top-N answer is reused; writes through this process\n"
         "                         drop it at once (default 250, 0: off)\n"
         "  --secret-cache-ms N    how long a proven device secret skips the database (default 60000, 0: off)\n"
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
  // Set before the flags are read, so that --schema-ranked and its like add to the game's own
  // fields.
  settings.schema = GameStoreSchema();
  // When the variable is unset the string is assigned from its own buffer, which std::string
  // allows.
  settings.address = Env("ZR_SERVER_ADDRESS", settings.address.c_str());
  settings.database = Env("ZR_DATABASE", settings.database.c_str());
  settings.issuerKeyPath = Env("ZR_ISSUER_KEY", "");
  // The result is not looked at: a value that SetPort refuses leaves the default port in place,
  // while a bad --port ends the start-up.
  SetPort(settings.port, Number(Env("ZR_SERVER_PORT", "8080")));
  // Taken before any flag is read, so the keys leave the environment even when a bad flag makes
  // this function return early.
  settings.operatorKeyHash = TakeSecretHash("ZR_OPERATOR_KEY");
  settings.adminKeyHash = TakeSecretHash("ZR_ADMIN_KEY");
  *help = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag == "--help")
      *help = true;
    else if (flag == "--log-requests")
      settings.logRequests = true;
    else if (flag == "--apply-schema")
      settings.applySchemaOnly = true;
    else if (i + 1 >= argc || !Apply(settings, flag, argv[++i], message)) {
      if (message->empty()) *message = "bad value for " + std::string(flag);
      return std::nullopt;
    }
  }
  return settings;
}

}  // namespace zr::server
