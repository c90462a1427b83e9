#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/db_status.h"
#include "server/pg_connection.h"

namespace zr::server {

// An account ID with a device secret for it. The secret is shown once, in the
// answer that issues it; the database keeps only its SHA-256.
struct DeviceGrant {
  std::string accountId;
  std::string secret;
};

// Device secrets and account IDs. Random bytes come from the OS (getrandom).
class Credentials {
 public:
  // 256 random bits as 64 lower-case hex digits.
  static std::optional<std::string> NewSecret();
  // 5 symbols, each uniform over "0"-"9" and "A"-"Z".
  static std::optional<std::string> NewAccountId();
  // The SHA-256 of the text, 32 raw bytes.
  static std::string Hash(std::string_view text);
  // Compares two hashes in constant time.
  static bool SameHash(std::string_view a, std::string_view b);

  // Reserves a free account ID (one no account and no AccountInfo document
  // has) and issues its first device secret.
  static DbStatus CreateAccount(PgConnection& connection, DeviceGrant* grant);
  // Issues another device secret for an existing account.
  static DbStatus IssueSecret(PgConnection& connection, const std::string& accountId, DeviceGrant* grant);
  // The account a device secret was issued to, by the secret's Hash: Ok, or
  // NotFound for a secret that is not known.
  static DbStatus AccountOf(PgConnection& connection, std::string_view secretHash, std::string* accountId);
};

}  // namespace zr::server
