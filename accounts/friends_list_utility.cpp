/*
 * Keeps an in-memory copy of the player's friends list in step with the stored document.
 * StartListening feeds snapshots to TakeSnapshot, which replaces the copy, while AddFriend changes
 * the copy first and then sends it through a merging transaction. The store and the account ID
 * come from other services' instances, so those must be registered before the list is used.
 */
#include "accounts/friends_list_utility.h"

#include <cassert>
#include <utility>

#include "accounts/account_collections.h"
#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/friends_list_writes.h"
#include "accounts/pending_writes_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

namespace {

const std::string kFriendsCollection(AccountCollections::kFriendsList);

DocumentStore& Db() {
  assert(CloudStoreUtility::Instance != nullptr && "FriendsListUtility needs CloudStoreUtility to be registered.");
  return CloudStoreUtility::Instance->db;
}

std::string OwnAccountID() {
  assert(AccountUtility::Instance != nullptr && "FriendsListUtility needs AccountUtility to be registered.");
  return AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetAccountID() : std::string();
}

}  // namespace

void FriendsListUtility::Awake() { Instance = this; }

void FriendsListUtility::OnDestroy() {
  StopListening();
  if (Instance == this) Instance = nullptr;
}

void FriendsListUtility::CreateFriendsList() {
  WriteBackDocument(kFriendsCollection, OwnAccountID(), ToMap(FriendsList{}));
}

void FriendsListUtility::StartListening() {
  StopListening();
  // The account ID is read once, when listening starts, so following another account takes a new
  // StartListening call.
  _listener = Db().Listen(kFriendsCollection, OwnAccountID(),
                          [self = MakeHandle(*this)](StoreStatus status, const DocumentSnapshot& snapshot) {
                            if (self) self->TakeSnapshot(status, snapshot);
                          });
}

void FriendsListUtility::StopListening() { _listener.Stop(); }

void FriendsListUtility::TakeSnapshot(StoreStatus status, const DocumentSnapshot& snapshot) {
  switch (status) {
    case StoreStatus::Ok:
      // The snapshot replaces the whole copy; nothing of the previous one is merged in.
      _currentFriendsList = snapshot.ToRecord<FriendsList>();
      return;
    case StoreStatus::NotFound:
      _currentFriendsList = FriendsList{};
      CreateMissingList();
      return;
    case StoreStatus::Failed:
      Log("Could not read the friends list; keeping the last one");
      return;
  }
}

void FriendsListUtility::CreateMissingList() {
  // A player whose first start was cut short by an older version has none.
  Log("The friends list is missing; creating it empty");
  DocumentRef own{kFriendsCollection, OwnAccountID()};
  // The transaction looks at the document again before writing, so a list created since the
  // snapshot is not overwritten with an empty one.
  Db().RunTransaction({own}, CreateEmptyIfMissing(own));
}

void FriendsListUtility::AddFriend(const std::string& accountID, const std::string& displayName) {
  // The copy grows before the transaction is built, because the transaction captures this list and
  // must already contain the new friend.
  _currentFriendsList.Friends.push_back(Friend{accountID, displayName});
  DocumentRef own{kFriendsCollection, OwnAccountID()};
  Db().RunTransaction({own}, MergeIntoOwnFriendsList(own, _currentFriendsList.Friends));
}

std::vector<std::string> FriendsListUtility::GetFriendIDs() const {
  std::vector<std::string> ids;
  ids.reserve(_currentFriendsList.Friends.size());
  for (const Friend& listed : _currentFriendsList.Friends) ids.push_back(listed.AccountID);
  return ids;
}

}  // namespace zr
