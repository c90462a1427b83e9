/*
 * Builds the transaction functions that change friends lists. Each owns its captured values,
 * decides from the snapshot it is handed and returns a plan to set, update or abort, so nothing is
 * written until the store carries the plan out. Friends are matched by account ID alone, so a
 * changed display name makes no second entry.
 */
#include "accounts/friends_list_writes.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "accounts/friends_list.h"

namespace zr {

namespace {

bool HoldsAccount(const std::vector<Friend>& friends, const std::string& accountID) {
  return std::any_of(friends.begin(), friends.end(),
                     [&](const Friend& listed) { return listed.AccountID == accountID; });
}

}  // namespace

TransactionFunction MergeIntoOwnFriendsList(DocumentRef document, std::vector<Friend> known) {
  return [document = std::move(document), known = std::move(known)](const std::vector<DocumentSnapshot>& reads) {
    FriendsList merged;
    const UnreadFields unread = ReadKeepingUnread(reads.front().Data, merged);
    for (const Friend& listed : known) {
      // The test runs against the growing list, so an ID repeated in known is added once: stored
      // [A, B] with known [B, C, C] gives [A, B, C].
      if (!HoldsAccount(merged.Friends, listed.AccountID)) merged.Friends.push_back(listed);
    }
    std::optional<ValueMap> written = unread.WriteBackOf(merged);
    return written ? TransactionPlan::Set(document, std::move(*written)) : TransactionPlan::Abort();
  };
}

TransactionFunction CreateEmptyIfMissing(DocumentRef document) {
  return [document = std::move(document)](const std::vector<DocumentSnapshot>& reads) {
    if (reads.front().Exists) return TransactionPlan::Abort();
    return TransactionPlan::Set(document, ToMap(FriendsList{}));
  };
}

TransactionFunction AppendToFriendsList(DocumentRef document, Friend self) {
  return [document = std::move(document), self = std::move(self)](const std::vector<DocumentSnapshot>& reads) {
    const DocumentSnapshot& stored = reads.front();
    if (!stored.Exists) return TransactionPlan::Abort();
    FriendsList list;
    const UnreadFields unread = ReadKeepingUnread(stored.Data, list);
    // Aborting here makes a repeated run harmless, since the friend is not appended twice.
    if (HoldsAccount(list.Friends, self.AccountID)) return TransactionPlan::Abort();
    list.Friends.push_back(self);
    std::optional<ValueMap> written = unread.WriteBackOf(list);
    if (!written) return TransactionPlan::Abort();
    // Only "Friends" is updated, which leaves any other field of that player's document alone.
    return TransactionPlan::Update(document, FieldUpdates{{"Friends", written->at("Friends")}});
  };
}

}  // namespace zr
