#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store_schema.h"

namespace zr::server {

// Everything the server is told at start, from flags and the environment.
// Secrets (the operator and admin keys) come only from the environment, never
// from flags, which other users of the machine can see; they are kept as
// hashes and removed from the environment once read.
struct ServerSettings {
  std::string address = "127.0.0.1";
  unsigned short port = 8080;
  std::string database = "dbname=zirurize";  // a libpq connection string
  int networkThreads = 2;
  int databaseThreads = 8;
  int maxConnections = 1024;
  std::size_t maxQueuedJobs = 4096;
  std::int64_t maxQueryRows = 10000;
  std::chrono::milliseconds readTimeout{15000};
  std::chrono::milliseconds heartbeat{15000};
  std::chrono::milliseconds topQueryLifetime{250};  // 0: top queries are not kept
  std::chrono::milliseconds secretLifetime{60000};  // 0: every request looks its secret up
  bool logRequests = false;
  bool applySchemaOnly = false;
  std::string issuerKeyPath;  // empty: provider sign-in is off
  std::string issuer = "zirurize-test-issuer";
  std::string audience = "zirurize";
  std::string operatorKeyHash;  // SHA-256, empty when no operator key is set
  std::string adminKeyHash;
  StoreSchema schema;  // the game's fields, plus any given by flags

  // nullopt with a message for bad flags; `help` is set for --help.
  static std::optional<ServerSettings> FromArguments(int argc, char** argv, std::string* message, bool* help);
  static const char* Usage();
};

}  // namespace zr::server
