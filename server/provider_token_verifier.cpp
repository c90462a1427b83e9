/*
 * Turns a signed sign-in token into the user ID it carries, or into nullopt. FromPemFile loads the
 * issuer's public key once; Verify then splits the token, decodes its parts, checks the signature
 * over the encoded text, and only after that compares the claims. Every refusal looks the same to
 * the caller, whichever check it came from. The base64url pair shares one alphabet with both
 * directions.
 */
#include "server/provider_token_verifier.h"

#include <cstdio>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <nlohmann/json.hpp>

namespace zr::server {
namespace {

// A symbol's index is its six-bit value for decoding and encoding alike, so the order must stay:
// 'A' is 0, '-' is 62, '_' is 63.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kMaxTokenBytes = 8192;

int SymbolValue(char c) {
  std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The parser runs with exceptions off and reports bad JSON as a discarded value. Arrays and bare
// values are refused too, as IsText looks members up by key.
std::optional<nlohmann::json> JsonPart(std::string_view part) {
  std::optional<std::string> text = DecodeBase64Url(part);
  if (!text) return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// The order of the tests matters: operator[] on a const object needs the key to exist, and
// get<std::string>() throws on any other type.
bool IsText(const nlohmann::json& json, const char* key, std::string_view expected) {
  return json.contains(key) && json[key].is_string() && json[key].get<std::string>() == expected;
}

std::string ProviderName(Provider provider) {
  switch (provider) {
    case Provider::Facebook:
      return "facebook";
    case Provider::Apple:
      return "apple";
    case Provider::PlayGames:
      return "playgames";
  }
  return "";
}

}  // namespace

std::optional<Provider> ProviderFromName(std::string_view name) {
  if (name == "facebook") return Provider::Facebook;
  if (name == "apple") return Provider::Apple;
  if (name == "playgames") return Provider::PlayGames;
  return std::nullopt;
}

std::string AuthField(Provider provider) {
  switch (provider) {
    case Provider::Facebook:
      return "FacebookID";
    case Provider::Apple:
      return "AppleID";
    case Provider::PlayGames:
      return "PlayGamesID";
  }
  return "";
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
  // One symbol left over holds 6 bits, less than a byte, so a length of 4n+1 is refused. "TWE"
  // gives 19, 22 and 4: 'M' comes out after the second symbol, 'a' after the third, and the last 2
  // bits are dropped. Padding fails as well, since '=' is not in the alphabet.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int value = SymbolValue(c);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return bytes;
}

std::string EncodeBase64Url(std::string_view bytes) {
  std::string text;
  unsigned buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    // A third byte finds 4 bits waiting and makes 12, hence two symbols in one pass.
    while (bits >= 6) {
      bits -= 6;
      text.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
    }
  }
  // The bits left over are filled up with zeros on the right: "M" (0x4D) gives 'T', then its last
  // bits 01 become 010000, which is 'Q'.
  if (bits > 0) text.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
  return text;
}

struct ProviderTokenVerifier::Key {
  EVP_PKEY* key = nullptr;
  ~Key() { EVP_PKEY_free(key); }
};

std::unique_ptr<ProviderTokenVerifier> ProviderTokenVerifier::FromPemFile(const std::string& path, std::string issuer,
                                                                          std::string audience, std::string* error) {
  FILE* file = std::fopen(path.c_str(), "r");
  auto key = std::make_unique<Key>();
  if (file != nullptr) {
    key->key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    std::fclose(file);
  }
  if (key->key == nullptr || EVP_PKEY_id(key->key) != EVP_PKEY_ED25519) {
    if (error != nullptr) *error = "the issuer key " + path + " is not an Ed25519 public key in PEM";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<ProviderTokenVerifier>(
      new ProviderTokenVerifier(std::move(key), std::move(issuer), std::move(audience)));
}

ProviderTokenVerifier::ProviderTokenVerifier(std::unique_ptr<Key> key, std::string issuer, std::string audience)
    : _key(std::move(key)), _issuer(std::move(issuer)), _audience(std::move(audience)) {}

// Defined where Key is complete, which unique_ptr needs in order to delete it.
ProviderTokenVerifier::~ProviderTokenVerifier() = default;

std::optional<std::string> ProviderTokenVerifier::Verify(std::string_view token, Provider provider,
                                                         std::chrono::system_clock::time_point now) const {
  std::size_t first = token.find('.');
  // In "aa.bbb.cc" first is 2 and second is 6, so the signed part is "aa.bbb". A third dot would
  // fall into the signature, where decoding refuses it.
  std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (token.size() > kMaxTokenBytes || second == std::string_view::npos) return std::nullopt;
  std::string_view signedPart = token.substr(0, second);
  std::optional<std::string> signature = DecodeBase64Url(token.substr(second + 1));
  std::optional<nlohmann::json> header = JsonPart(token.substr(0, first));
  std::optional<nlohmann::json> payload = JsonPart(token.substr(first + 1, second - first - 1));
  if (!signature || !header || !payload || !IsText(*header, "alg", "EdDSA")) return std::nullopt;

  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 takes no separate digest, so that argument is null and the message is verified in one
  // call. Only 1 means success; errors can be negative, hence the comparison.
  bool genuine = context != nullptr && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, _key->key) == 1 &&
                 EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                                  reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
  EVP_MD_CTX_free(context);
  if (!genuine) return std::nullopt;

  const nlohmann::json& claims = *payload;
  if (!IsText(claims, "iss", _issuer) || !IsText(claims, "aud", _audience) ||
      !IsText(claims, "provider", ProviderName(provider))) {
    return std::nullopt;
  }
  if (!claims.contains("exp") || !claims["exp"].is_number_integer() || !claims.contains("sub") ||
      !claims["sub"].is_string()) {
    return std::nullopt;
  }
  auto expiry = std::chrono::system_clock::time_point(std::chrono::seconds(claims["exp"].get<std::int64_t>()));
  std::string subject = claims["sub"].get<std::string>();
  // A token is already refused at the very moment of its expiry; there is no allowance for clocks
  // that differ.
  if (expiry <= now || subject.empty() || subject.size() > 256) return std::nullopt;
  return subject;
}

}  // namespace zr::server
