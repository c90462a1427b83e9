#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zr::server {

// The providers an account can be found by, and their field in "Auth".
enum class Provider { Facebook, Apple, PlayGames };
std::optional<Provider> ProviderFromName(std::string_view name);  // "facebook", "apple", "playgames"
std::string AuthField(Provider provider);                         // "FacebookID", ...

// Checks provider sign-in tokens. A token is three base64url parts joined by
// dots, header.payload.signature, signed with Ed25519 ("alg":"EdDSA") by the
// identity issuer whose public key the server was given. The payload names
// the issuer ("iss"), the audience ("aud"), the provider ("provider"), the
// provider's user ID ("sub") and the expiry in Unix seconds ("exp"). Nothing
// else is trusted: a bare provider ID is never enough to sign in.
class ProviderTokenVerifier {
 public:
  // nullptr, with the reason, when the key file cannot be read as an Ed25519 public key.
  static std::unique_ptr<ProviderTokenVerifier> FromPemFile(const std::string& path, std::string issuer,
                                                            std::string audience, std::string* error);
  ~ProviderTokenVerifier();

  // The provider's user ID when the token is genuine, unexpired, for this
  // audience and for `provider`; nullopt otherwise.
  std::optional<std::string> Verify(std::string_view token, Provider provider,
                                    std::chrono::system_clock::time_point now) const;

 private:
  struct Key;
  ProviderTokenVerifier(std::unique_ptr<Key> key, std::string issuer, std::string audience);

  std::unique_ptr<Key> _key;
  std::string _issuer;
  std::string _audience;
};

// base64url without padding, as tokens use it.
std::optional<std::string> DecodeBase64Url(std::string_view text);
std::string EncodeBase64Url(std::string_view bytes);

}  // namespace zr::server
