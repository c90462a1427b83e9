#pragma once

#include <chrono>
#include <string>

struct evp_pkey_st;

namespace zr::server_test {

// Stands in for the identity providers' sign-in service: an Ed25519 key pair
// made for the test, whose public key the server is given, and tokens signed
// with it (see server/provider_token_verifier.h for their form).
class TestTokenIssuer {
 public:
  TestTokenIssuer();
  ~TestTokenIssuer();
  TestTokenIssuer(const TestTokenIssuer&) = delete;
  TestTokenIssuer& operator=(const TestTokenIssuer&) = delete;

  const std::string& PublicKeyPath() const { return _publicKeyPath; }

  struct Claims {
    std::string provider = "facebook";
    std::string subject;
    std::chrono::seconds expiresIn{300};
    std::string issuer = "zirurize-test-issuer";
    std::string audience = "zirurize";
  };
  std::string Token(const Claims& claims) const;

 private:
  evp_pkey_st* _key = nullptr;
  std::string _publicKeyPath;
};

}  // namespace zr::server_test
