/*
 * Obtains this device's account from the store server and puts its secret to use. CreateAccount
 * and SignIn send a request through the store; the reply reaches TakeGrant on the store's worker
 * thread, and the result is then posted to the main thread. UseStoredSecret starts from the saved
 * file instead, without a request. The object must live until its replies have arrived, because
 * the callbacks hold a pointer to it.
 */
#include "platform/store/remote/remote_accounts.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace zr {
namespace {

std::string ProviderBody(const std::string& provider, const std::string& token) {
  return nlohmann::json{{"provider", provider}, {"token", token}}.dump();
}

}  // namespace

bool RemoteAccounts::UseStoredSecret() {
  std::optional<DeviceSecret> stored = _secretFile.Read();
  if (!stored) return false;
  _store.SetCredentials(stored->accountId, "Bearer " + stored->secret);
  return true;
}

std::optional<std::string> RemoteAccounts::TakeGrant(const HttpReply& reply) {
  if (reply.status != 200 && reply.status != 201) return std::nullopt;
  // With exceptions switched off, a broken body parses to a discarded value, which is_object
  // rejects; a missing key falls back to null and fails is_string.
  nlohmann::json grant = nlohmann::json::parse(reply.body, nullptr, false);
  if (!grant.is_object() || !grant.value("AccountID", nlohmann::json()).is_string() ||
      !grant.value("Secret", nlohmann::json()).is_string()) {
    return std::nullopt;
  }
  DeviceSecret secret{grant["AccountID"].get<std::string>(), grant["Secret"].get<std::string>()};
  // Without the file the account would be lost with this run: not taken.
  if (!_secretFile.Write(secret)) return std::nullopt;
  _store.SetCredentials(secret.accountId, "Bearer " + secret.secret);
  return secret.accountId;
}

void RemoteAccounts::CreateAccount(std::function<void(std::optional<std::string>)> done) {
  _store.Request("POST", "/v1/accounts", "", [this, done = std::move(done)](const HttpReply& reply) {
    std::optional<std::string> id = TakeGrant(reply);
    // The status can read 200 or 201 here, since a malformed grant or a secret that could not be
    // written also ends without an ID.
    if (!id) Log("No account could be made on the store server (HTTP " + std::to_string(reply.status) + ")");
    _queue.Post([done, id] { done(id); });
  });
}

void RemoteAccounts::SignIn(const std::string& provider, const std::string& token,
                            std::function<void(std::optional<std::string>)> done) {
  _store.Request("POST", "/v1/sign-in", ProviderBody(provider, token),
                 [this, done = std::move(done)](const HttpReply& reply) {
                   std::optional<std::string> id = TakeGrant(reply);
                   _queue.Post([done, id] { done(id); });
                 });
}

void RemoteAccounts::Link(const std::string& provider, const std::string& token, std::function<void(bool)> done) {
  _store.Request("POST", "/v1/link", ProviderBody(provider, token), [this, done = std::move(done)](const HttpReply& reply) {
    // Linking brings no new secret, so the credentials and the file stay as they are.
    bool linked = reply.status == 200;
    _queue.Post([done, linked] { done(linked); });
  });
}

}  // namespace zr
