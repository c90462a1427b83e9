#pragma once

#include <optional>
#include <string>

#include "platform/store/query.h"
#include "platform/store/value.h"
#include "server/caller.h"
#include "server/pg_writer.h"

namespace zr::server {

// Who may read and write what. A player writes only its own documents (ID =
// its account ID) in the per-player collections, and never the linked
// provider IDs ("Auth", which only a verified provider sign-in sets). Others'
// documents are read only as far as the game shows them: leaderboard rows
// whole, and of an account its "DisplayName", "AccountID" and "CurrentTheme".
// The operator reads the accounts (without "Auth") for the statistics page.
// The admin may do everything.
class AccessPolicy {
 public:
  static bool IsPlayerCollection(const std::string& collection);
  static bool IsLeaderboard(const std::string& collection);

  // Whether the caller sees the whole document (View gives it unchanged).
  static bool SeesWhole(const Caller& caller, const std::string& collection, const std::string& id);
  // What of the document the caller may see: nullopt when nothing.
  static std::optional<ValueMap> View(const Caller& caller, const std::string& collection, const std::string& id,
                                      const ValueMap& data);
  // The JSON text of what the caller sees of a document read in either
  // DocumentForm: nullopt when nothing (or when its text is damaged).
  static std::optional<std::string> ViewJson(const Caller& caller, const std::string& collection,
                                             const StoredDocument& document);
  // Whether the caller may learn that the document exists (and its version).
  static bool MayRead(const Caller& caller, const std::string& collection, const std::string& id);
  static bool MayQuery(const Caller& caller, const Query& query);
  static bool MayCount(const Caller& caller, const CountQuery& query);
  static bool MayWatch(const Caller& caller, const std::string& collection, const std::string& id);
  // Checks that need no stored document; the rest is in CallerWriteRules.
  static bool MayWrite(const Caller& caller, const DocumentWrite& write);
};

// The write rules of one caller, checked inside the writing transaction.
class CallerWriteRules final : public WriteRules {
 public:
  explicit CallerWriteRules(Caller caller) : _caller(std::move(caller)) {}
  bool NeedsStored(const DocumentWrite& write) const override;
  bool Allows(const DocumentWrite& write, const std::optional<ValueMap>& stored) const override;

 private:
  Caller _caller;
};

}  // namespace zr::server
