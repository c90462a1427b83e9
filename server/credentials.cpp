/*
 * Makes account IDs and device secrets from OS random bytes and ties them together in the
 * database. Creating an account first reserves an unused ID, then issues a secret through the same
 * path that adds a further device to an existing account. The plain secret leaves only in the
 * grant, while the table gets its hash. A later request is matched by hashing what the client sent
 * and looking that hash up.
 */
#include "server/credentials.h"

#include <sys/random.h>

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace zr::server {
namespace {

constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kIdAttempts = 20;

// getrandom may return fewer bytes than asked, so the loop continues from where the last call
// stopped. On false the buffer may be partly filled and must not be used.
bool RandomBytes(unsigned char* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    ssize_t got = getrandom(out + filled, size - filled, 0);
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

// An ID already taken, in either table, inserts zero rows instead of raising an error, which is
// how CreateAccount tells a collision from a database failure.
constexpr const char* kReserveId =
    "INSERT INTO accounts (account_id) SELECT $1 WHERE NOT EXISTS (SELECT 1 FROM documents "
    "WHERE collection = 'AccountInfo' AND id = convert_to($1, 'UTF8')) ON CONFLICT DO NOTHING";
constexpr const char* kStoreSecret = "INSERT INTO device_secrets (secret_hash, account_id) VALUES ($1::bytea, $2)";
constexpr const char* kFindSecret = "SELECT account_id FROM device_secrets WHERE secret_hash = $1::bytea";

}  // namespace

std::optional<std::string> Credentials::NewSecret() {
  unsigned char bytes[32];
  if (!RandomBytes(bytes, sizeof bytes)) return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string secret;
  for (unsigned char byte : bytes) {
    // High half first: byte 0xA7 becomes "a7".
    secret.push_back(kDigits[byte >> 4]);
    secret.push_back(kDigits[byte & 0xF]);
  }
  // A plain memset on a dying buffer could be optimized away; this call is not.
  OPENSSL_cleanse(bytes, sizeof bytes);
  return secret;
}

// Bytes at or above 252 (= 7 * 36) are drawn again, so every symbol is equally likely.
std::optional<std::string> Credentials::NewAccountId() {
  std::string id;
  while (id.size() < 5) {
    unsigned char byte = 0;
    if (!RandomBytes(&byte, 1)) return std::nullopt;
    // Byte 200 gives 200 % 36 = 20, the symbol "K".
    if (byte < 252) id.push_back(kSymbols[byte % kSymbols.size()]);
  }
  return id;
}

// Every request with a key or a device secret hashes it: the digest is
// looked up once and each thread keeps its context, where the one-shot
// SHA256() looks the digest up and makes a context on every call.
std::string Credentials::Hash(std::string_view text) {
  static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  unsigned int size = 0;
  bool hashed = sha256 != nullptr && context != nullptr && EVP_DigestInit_ex2(context.get(), sha256, nullptr) == 1 &&
                EVP_DigestUpdate(context.get(), text.data(), text.size()) == 1 &&
                EVP_DigestFinal_ex(context.get(), digest, &size) == 1;
  // If the fetched digest or the context fails, the one-shot call gives the same hash, so callers
  // never see an error.
  if (!hashed) SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

bool Credentials::SameHash(std::string_view a, std::string_view b) {
  // The lengths must match first, because the comparison reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

DbStatus Credentials::IssueSecret(PgConnection& connection, const std::string& accountId, DeviceGrant* grant) {
  std::optional<std::string> secret = NewSecret();
  if (!secret) return DbStatus::Failed;
  PgResult stored = connection.Exec(kStoreSecret, PgParams().Bytes(Hash(*secret)).Text(accountId));
  if (!stored.Ok()) return FromFailure(stored.Failure());
  // The grant is filled only once the hash is stored, so a failure leaves it untouched.
  grant->accountId = accountId;
  grant->secret = std::move(*secret);
  return DbStatus::Ok;
}

DbStatus Credentials::CreateAccount(PgConnection& connection, DeviceGrant* grant) {
  for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
    std::optional<std::string> id = NewAccountId();
    if (!id) return DbStatus::Failed;
    PgResult reserved = connection.Exec(kReserveId, PgParams().Text(*id));
    if (!reserved.Ok()) return FromFailure(reserved.Failure());
    if (reserved.Affected() == 1) return IssueSecret(connection, *id, grant);
  }
  // Twenty collisions in a row are reported as a state worth trying again, not as damage.
  return DbStatus::Contended;
}

DbStatus Credentials::AccountOf(PgConnection& connection, std::string_view secretHash, std::string* accountId) {
  PgResult found = connection.Exec(kFindSecret, PgParams().Bytes(std::string(secretHash)));
  if (!found.Ok()) return FromFailure(found.Failure());
  if (found.Rows() == 0) return DbStatus::NotFound;
  *accountId = std::string(found.Text(0, 0));
  return DbStatus::Ok;
}

}  // namespace zr::server
