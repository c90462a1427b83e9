/*
 * Creates an Ed25519 key pair, writes the public half to a PEM file in the temp folder and signs
 * JWTs with the private half, which stays in memory. A server started with that file's path can
 * then check the tokens. The destructor deletes the file, so the issuer must outlive whatever
 * still has to read it.
 */
#include "test_token_issuer.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <nlohmann/json.hpp>

#include "server/provider_token_verifier.h"

namespace zr::server_test {

TestTokenIssuer::TestTokenIssuer() {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  EVP_PKEY_keygen_init(context);
  EVP_PKEY_keygen(context, &_key);
  EVP_PKEY_CTX_free(context);
  // The process ID keeps test programs running side by side apart, and the counter keeps apart
  // several issuers in one program.
  static std::atomic<int> counter{0};
  _publicKeyPath = (std::filesystem::temp_directory_path() /
                    ("zr_issuer_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".pem"))
                       .string();
  FILE* file = std::fopen(_publicKeyPath.c_str(), "w");
  PEM_write_PUBKEY(file, _key);
  std::fclose(file);
}

TestTokenIssuer::~TestTokenIssuer() {
  EVP_PKEY_free(_key);
  // With an error code, remove reports a failure there instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(_publicKeyPath, ignored);
}

std::string TestTokenIssuer::Token(const Claims& claims) const {
  // A negative lifetime is allowed: -60 seconds puts the expiry a minute in the past.
  auto expiry = std::chrono::system_clock::now() + claims.expiresIn;
  nlohmann::json payload{{"iss", claims.issuer},
                         {"aud", claims.audience},
                         {"provider", claims.provider},
                         {"sub", claims.subject},
                         {"exp", std::chrono::duration_cast<std::chrono::seconds>(expiry.time_since_epoch()).count()}};
  // The signature covers this encoded text, not the JSON, so the same string must go into the
  // token unchanged.
  std::string signedPart =
      server::EncodeBase64Url(R"({"alg":"EdDSA","typ":"JWT"})") + "." + server::EncodeBase64Url(payload.dump());
  unsigned char signature[64];
  std::size_t length = sizeof signature;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 takes no separate digest, so the digest type is null and the whole message is signed
  // in one call.
  EVP_DigestSignInit(context, nullptr, nullptr, nullptr, _key);
  EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(signedPart.data()),
                 signedPart.size());
  EVP_MD_CTX_free(context);
  return signedPart + "." + server::EncodeBase64Url(std::string(reinterpret_cast<const char*>(signature), length));
}

}  // namespace zr::server_test
