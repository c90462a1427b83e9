#pragma once

#include <string>
#include <vector>

#include "accounts/friends_list.h"
#include "platform/engine/component.h"
#include "platform/store/document_store.h"

namespace zr {

// The player's friends list: the last snapshot of "FriendsList"/(own account
// ID), kept up to date by a document listener while the main menu runs.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one); the listener stops with the object. The store is
// CloudStoreUtility::Instance->db and the own ID AccountUtility::Instance's,
// both read at each call.
//
// A snapshot of a missing document is an empty list, and the document is
// then created empty (unless something created it meanwhile); a snapshot
// that could not be read keeps the list as it was.
class FriendsListUtility : public Component {
 public:
  static inline FriendsListUtility* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Sets the own document to {"Friends": []}; once, for a new account.
  void CreateFriendsList();
  // Listens to the own document (a running listener is replaced).
  void StartListening();
  void StopListening();
  bool IsListening() const { return _listener.Active(); }

  // Appends the friend to the in-memory list and writes the list by merging
  // it into the stored one (see MergeIntoOwnFriendsList). Not awaited.
  void AddFriend(const std::string& accountID, const std::string& displayName);

  const std::vector<Friend>& GetFriendsList() const { return _currentFriendsList.Friends; }
  // The friends' account IDs, in list order (a new list).
  std::vector<std::string> GetFriendIDs() const;

 private:
  void TakeSnapshot(StoreStatus status, const DocumentSnapshot& snapshot);
  void CreateMissingList();

  FriendsList _currentFriendsList;
  ListenerHandle _listener;
};

}  // namespace zr
