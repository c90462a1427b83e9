/*
 * Decides what each kind of caller may read, query, count, watch and write, and trims documents
 * down to what that caller may see. The AccessPolicy functions are stateless and work from the
 * caller, the collection and the ID alone; a kind of caller that no case names is refused. Reading
 * has two levels, MayRead for access at all and SeesWhole for the untrimmed document, and View and
 * ViewJson build on both. Writes are checked by MayWrite, then by CallerWriteRules, which can also
 * compare with the stored document.
 */
#include "server/access_policy.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/store/value_json.h"

namespace zr::server {
namespace {

constexpr std::array<std::string_view, 6> kLeaderboards = {
    "EasyDailyLeaderboard",     "MediumDailyLeaderboard",     "HardDailyLeaderboard",
    "EasyChallengeLeaderboard", "MediumChallengeLeaderboard", "HardChallengeLeaderboard",
};
// A name listed here or in kLeaderboards counts as a player collection, which lets players read,
// watch and write their own document in it. These four differ from the leaderboards in that other
// players' documents are not shown whole.
constexpr std::array<std::string_view, 4> kPrivate = {"AccountInfo", "DailyInfos", "ChallengeInfos", "FriendsList"};
constexpr std::array<std::string_view, 3> kPublicAccountFields = {"DisplayName", "AccountID", "CurrentTheme"};
// The most rows one leaderboard page may ask for.
constexpr std::int64_t kMaxTopRows = 100;

bool Contains(auto& names, std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); }

// Ownership needs the Player kind as well as a matching ID, so an operator or anonymous caller
// owns nothing, whatever its accountId holds.
bool IsOwn(const Caller& caller, const std::string& collection, const std::string& id) {
  return caller.kind == Caller::Kind::Player && id == caller.accountId && AccessPolicy::IsPlayerCollection(collection);
}

ValueMap PublicAccountView(const ValueMap& data) {
  ValueMap view;
  for (std::string_view field : kPublicAccountFields) {
    // A field the account lacks is left out of the view, not sent as an empty value.
    auto found = data.find(field);
    if (found != data.end()) view.emplace(found->first, found->second);
  }
  return view;
}

// "Auth" as a new account may hold it: absent, or every provider ID empty.
bool IsUnlinked(const Value* auth) {
  if (auth == nullptr) return true;
  const ValueMap* map = auth->If<ValueMap>();
  // An empty map counts as unlinked, since all_of holds for no entries. An "Auth" that is not a
  // map does not, and neither does one with a single non-empty ID.
  return map != nullptr &&
         std::all_of(map->begin(), map->end(), [](const auto& entry) { return entry.second == Value(""); });
}

// The dot in the prefix matters: "Auth.x" is caught, while a field named "Authority" is not.
bool TouchesAuth(const std::string& path) { return path == "Auth" || path.starts_with("Auth."); }

}  // namespace

bool AccessPolicy::IsLeaderboard(const std::string& collection) { return Contains(kLeaderboards, collection); }

bool AccessPolicy::IsPlayerCollection(const std::string& collection) {
  return IsLeaderboard(collection) || Contains(kPrivate, collection);
}

bool AccessPolicy::MayRead(const Caller& caller, const std::string& collection, const std::string& id) {
  switch (caller.kind) {
    case Caller::Kind::Admin:
      return true;
    case Caller::Kind::Operator:
      return collection == "AccountInfo";
    case Caller::Kind::Player:
      // For another player's ID this gives true for "AccountInfo" and the leaderboards and false
      // for "DailyInfos". Being readable does not mean being shown whole: View still cuts the
      // account down.
      return IsOwn(caller, collection, id) || IsLeaderboard(collection) || collection == "AccountInfo";
    case Caller::Kind::Anonymous:
      return false;
  }
  return false;
}

bool AccessPolicy::SeesWhole(const Caller& caller, const std::string& collection, const std::string& id) {
  return MayRead(caller, collection, id) &&
         (caller.kind == Caller::Kind::Admin || IsOwn(caller, collection, id) || IsLeaderboard(collection));
}

std::optional<ValueMap> AccessPolicy::View(const Caller& caller, const std::string& collection, const std::string& id,
                                           const ValueMap& data) {
  if (!MayRead(caller, collection, id)) return std::nullopt;
  if (SeesWhole(caller, collection, id)) return data;
  if (caller.kind == Caller::Kind::Operator) {
    // The erase works on a copy, because the caller's `data` must keep its "Auth".
    ValueMap view = data;
    view.erase("Auth");
    return view;
  }
  return PublicAccountView(data);
}

std::optional<std::string> AccessPolicy::ViewJson(const Caller& caller, const std::string& collection,
                                                  const StoredDocument& document) {
  // Stored text can go out untouched only when nothing has to be hidden. A trimmed view needs the
  // text decoded, cut and encoded again.
  if (!document.wire.empty() && SeesWhole(caller, collection, document.id)) return document.wire;
  std::optional<ValueMap> data = document.wire.empty() ? document.data : DecodeDocumentJson(document.wire);
  std::optional<ValueMap> view = data ? View(caller, collection, document.id, *data) : std::nullopt;
  if (!view) return std::nullopt;
  return EncodeDocumentJson(*view).value_or("{}");  // as WireDocument: checked when written
}

bool AccessPolicy::MayQuery(const Caller& caller, const Query& query) {
  switch (caller.kind) {
    case Caller::Kind::Admin:
      return true;
    case Caller::Kind::Operator:
      // All and IdEquals are the operator's two query kinds. Field comparisons are refused, as is
      // every other collection.
      return query.collection == "AccountInfo" &&
             (query.kind == Query::Kind::All || query.kind == Query::Kind::IdEquals);
    case Caller::Kind::Player:
      if (IsLeaderboard(query.collection)) {
        // A page of 100 rows passes and one of 101 is refused outright, not shortened.
        return query.kind == Query::Kind::IdEquals || query.kind == Query::Kind::FieldAtLeastDescending ||
               (query.kind == Query::Kind::TopDescending && query.limit <= kMaxTopRows);
      }
      // Elsewhere one document by ID, seen as a Get would show it.
      return IsPlayerCollection(query.collection) && query.kind == Query::Kind::IdEquals;
    case Caller::Kind::Anonymous:
      return false;
  }
  return false;
}

bool AccessPolicy::MayCount(const Caller& caller, const CountQuery& query) {
  return caller.kind == Caller::Kind::Admin || (caller.kind == Caller::Kind::Player && IsLeaderboard(query.collection));
}

// Stricter than MayRead: a player may read another's leaderboard row but not watch it.
bool AccessPolicy::MayWatch(const Caller& caller, const std::string& collection, const std::string& id) {
  return caller.kind == Caller::Kind::Admin || IsOwn(caller, collection, id);
}

bool AccessPolicy::MayWrite(const Caller& caller, const DocumentWrite& write) {
  if (caller.kind == Caller::Kind::Admin) return true;
  if (!IsOwn(caller, write.collection, write.id)) return false;
  // An update names its fields by path, so a touch on "Auth" shows without the stored document. A
  // Set of the account passes here and is settled in CallerWriteRules::Allows, which has the
  // stored value to compare with.
  if (write.kind == DocumentWrite::Kind::Update && write.collection == "AccountInfo") {
    return std::none_of(write.fields.begin(), write.fields.end(),
                        [](const auto& entry) { return TouchesAuth(entry.first); });
  }
  return true;
}

bool CallerWriteRules::NeedsStored(const DocumentWrite& write) const {
  return _caller.kind != Caller::Kind::Admin && write.collection == "AccountInfo";
}

// A whole-record write-back of the account must carry "Auth" as stored: the
// provider IDs change only through a verified sign-in.
bool CallerWriteRules::Allows(const DocumentWrite& write, const std::optional<ValueMap>& stored) const {
  if (!AccessPolicy::MayWrite(_caller, write)) return false;
  if (_caller.kind == Caller::Kind::Admin || write.collection != "AccountInfo" ||
      write.kind != DocumentWrite::Kind::Set) {
    return true;
  }
  auto incoming = write.fields.find("Auth");
  const Value* incomingAuth = incoming == write.fields.end() ? nullptr : &incoming->second;
  const Value* storedAuth = nullptr;
  if (stored) {
    auto found = stored->find("Auth");
    if (found != stored->end()) storedAuth = &found->second;
  }
  // With nothing linked yet, the incoming record may not bring in an ID. Once an ID is stored, the
  // incoming "Auth" must be present and equal: leaving it out is refused too, because a
  // whole-record Set would otherwise drop the link.
  if (storedAuth == nullptr || IsUnlinked(storedAuth)) return IsUnlinked(incomingAuth);
  return incomingAuth != nullptr && *incomingAuth == *storedAuth;
}

}  // namespace zr::server
