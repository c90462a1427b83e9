/*
 * Creates accounts, signs a player in through an outside provider and links a provider to an
 * existing account. SignIn and LinkProvider both begin with Verify, which turns the request's
 * token into a user ID confirmed by the verifier; the ID is never taken from the request itself.
 * SignIn looks that ID up under "Auth" in the accounts and issues a device secret, while
 * LinkProvider writes it there, so both must build the same field path.
 */
#include "server/access_policy.h"
#include "server/api_handlers.h"
#include "server/api_json.h"
#include "server/credentials.h"

namespace zr::server {
namespace {

ApiResponse Granted(int status, const DeviceGrant& grant) {
  return Json(status, "{\"status\":\"ok\",\"AccountID\":" + JsonText(grant.accountId) +
                          ",\"Secret\":" + JsonText(grant.secret) + "}");
}

struct VerifiedProvider {
  Provider provider;
  std::string subject;
};

// {"provider":"facebook"|"apple"|"playgames","token":"..."}: the provider's
// user ID, when the token is genuine.
std::optional<VerifiedProvider> Verify(const ApiCall& call, ApiResponse* refusal) {
  if (call.services.verifier == nullptr) {
    *refusal = Error(501, "not_configured", "provider sign-in is not configured on this server");
    return std::nullopt;
  }
  std::optional<nlohmann::json> body = ParseEnvelope(call.request.body);
  std::optional<Provider> provider;
  // The type is tested before get<std::string>(), which throws on a value that is not a string.
  if (body && body->is_object() && body->contains("provider") && (*body)["provider"].is_string()) {
    provider = ProviderFromName((*body)["provider"].get<std::string>());
  }
  // `provider` can only be set when the body parsed as an object, so testing it first makes the
  // `body->` uses after it valid.
  if (!provider || !body->contains("token") || !(*body)["token"].is_string()) {
    *refusal = Error(400, "invalid", "expected {\"provider\": ..., \"token\": ...}");
    return std::nullopt;
  }
  std::optional<std::string> subject =
      call.services.verifier->Verify((*body)["token"].get<std::string>(), *provider, std::chrono::system_clock::now());
  if (!subject) {
    *refusal = Error(401, "bad_token", "the provider token was not accepted");
    return std::nullopt;
  }
  return VerifiedProvider{*provider, std::move(*subject)};
}

}  // namespace

ApiResponse CreateAccount(const ApiCall& call) {
  DeviceGrant grant;
  DbStatus status = Credentials::CreateAccount(call.connection, &grant);
  return status == DbStatus::Ok ? Granted(201, grant) : StatusError(status);
}

// The first account (in ID order) linked to the provider's user ID gets a
// new device secret.
ApiResponse SignIn(const ApiCall& call) {
  ApiResponse refusal;
  std::optional<VerifiedProvider> verified = Verify(call, &refusal);
  if (!verified) return refusal;
  Query query = Query::WhereEquals("AccountInfo", "Auth." + AuthField(verified->provider), verified->subject);
  QueryRead found = call.services.reads.Run(call.connection, query, call.services.maxQueryRows);
  // The client chose no query here, so an oversized result is reported as a plain failure and not
  // as a request that asked for too much.
  if (found.status == DbStatus::TooLarge) found.status = DbStatus::Failed;
  if (found.status != DbStatus::Ok) return StatusError(found.status);
  // The token was accepted at this point, so 404 tells the client that the sign-in is genuine but
  // has no account yet.
  if (found.documents.empty()) return Error(404, "not_found", "no account is linked to this provider ID");
  DeviceGrant grant;
  DbStatus status = Credentials::IssueSecret(call.connection, found.documents.front().id, &grant);
  return status == DbStatus::Ok ? Granted(200, grant) : StatusError(status);
}

// Stores the verified provider ID in the caller's own account document.
ApiResponse LinkProvider(const ApiCall& call) {
  // The caller's kind is checked before Verify, so a token from anyone but a player is not even
  // examined.
  if (call.caller.kind != Caller::Kind::Player) return StatusError(DbStatus::Forbidden);
  ApiResponse refusal;
  std::optional<VerifiedProvider> verified = Verify(call, &refusal);
  if (!verified) return refusal;
  // An Update on the one dotted path leaves the other providers' IDs and the rest of the account
  // as they are.
  DocumentWrite write{DocumentWrite::Kind::Update,
                      "AccountInfo",
                      call.caller.accountId,
                      {{"Auth." + AuthField(verified->provider), verified->subject}}};
  // The usual rules would refuse this write, since MayWrite bars a player from every "Auth." path.
  // It may bypass them because the account ID comes from the authenticated caller and the value
  // from the verifier.
  CommitResult result = call.services.writer.Commit(call.connection, {write}, {}, AllowAllWrites());
  if (result.status != DbStatus::Ok) return StatusError(result.status);
  return Json(200, "{\"status\":\"ok\"}");
}

}  // namespace zr::server
