#pragma once

#include <vector>

#include "accounts/friend.h"
#include "platform/store/transaction.h"

namespace zr {

// The two read-then-write steps of befriending, as store transactions. Each
// function works only on the snapshot it is given and on the values captured
// here, so the store may run it on another thread and run it again on conflict.
// A stored friend the game cannot read is kept as it is (see UnreadFields).

// The owner's own list: the stored friends, then every friend of `known` that
// the document does not hold yet, set as the whole document (created when
// missing). Friends appended by other players since the owner's last snapshot
// are kept, and friends of an earlier failed write are sent again.
TransactionFunction MergeIntoOwnFriendsList(DocumentRef document, std::vector<Friend> known);

// The owner's own list when it does not exist: created empty. An existing
// one is left alone (aborted), whatever it holds.
TransactionFunction CreateEmptyIfMissing(DocumentRef document);

// Another player's list: appends `self` to "Friends" unless an element already
// carries its account ID. A missing document is left missing (aborted).
TransactionFunction AppendToFriendsList(DocumentRef document, Friend self);

}  // namespace zr
