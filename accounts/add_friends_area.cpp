/*
 * Lets a player search for another account by ID and add it as a friend. Typed text is filtered to
 * upper case, checked on submit, and looked up in the account collection; a match fills the card
 * and is remembered as the searched player. Confirming the card adds that player to the own
 * friends list, then adds the own account to theirs in a transaction. The remembered ID links the
 * search to the confirmation.
 */
#include "accounts/add_friends_area.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "accounts/account_collections.h"
#include "accounts/account_id.h"
#include "accounts/account_info.h"
#include "accounts/account_utility.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/friends_list_utility.h"
#include "accounts/friends_list_writes.h"
#include "platform/engine/utf8.h"
#include "platform/log.h"

namespace zr {

namespace {

// How long an error message stays on show, passed to the `error` callback with the text.
constexpr float kMessageSeconds = 3;

bool IsAlreadyFriend(const std::string& id) {
  const auto& friends = FriendsListUtility::Instance->GetFriendsList();
  return std::any_of(friends.begin(), friends.end(), [&](const Friend& listed) { return listed.AccountID == id; });
}

}  // namespace

char32_t AddFriendsArea::AcceptIdCharacter(const std::string& text, std::size_t, char32_t added) {
  // Once five characters are in, any further one gives 0 instead of a character. Otherwise 'c'
  // becomes 'C', and anything but a small letter passes unchanged, so OnSubmitClicked still checks
  // the full shape.
  if (Utf8::CountCodePoints(text) >= kAccountIdLength) return 0;
  return added >= U'a' && added <= U'z' ? added - U'a' + U'A' : added;
}

void AddFriendsArea::Start() {
  if (InputField* field = input.Get()) field->SetFilter(&AddFriendsArea::AcceptIdCharacter);
}

void AddFriendsArea::ShowError(const std::string& text) {
  if (error) error(text, kMessageSeconds);
}

void AddFriendsArea::SetCardShown(bool shown) {
  if (GameObject* card = friendInfoArea.Get()) card->SetActive(shown);
}

bool AddFriendsArea::IsCardShown() const {
  GameObject* card = friendInfoArea.Get();
  return card != nullptr && card->IsActive();
}

void AddFriendsArea::ShowArea() {
  SetCardShown(false);
  // With the ID cleared, OnCheckClicked has no one to add until another search succeeds.
  _currentSearchedID.clear();
}

void AddFriendsArea::OnXClicked() {
  SetCardShown(false);
  if (TextLabel* name = friendName.Get()) name->SetText("");
  _currentSearchedID.clear();
}

void AddFriendsArea::OnSubmitClicked() {
  assert(AccountUtility::Instance != nullptr && FriendsListUtility::Instance != nullptr &&
         CloudStoreUtility::Instance != nullptr && "The friend search needs the account, friends and store services.");
  const std::string id = input.Get() != nullptr ? input->Text() : std::string();
  // A missing input field gives empty text and ends here too. The size is in bytes, so five
  // characters with a non-ASCII one among them are also refused.
  if (id.size() != kAccountIdLength) return ShowError("INVALID INPUT!");
  if (IsAlreadyFriend(id)) return ShowError("YOU ALREADY HAVE THIS FRIEND!");
  // GetAccountID returns the normalised ID, which matches the upper-case text the filter produces.
  if (id == AccountUtility::Instance->GetAccountID()) return ShowError("CAN'T ADD YOURSELF!");
  // Typed text becomes a document ID only in the shape of an account ID; no
  // other text can name an account.
  if (!IsAccountID(id)) return ShowError(id + " DOES NOT EXIST!");
  CloudStoreUtility::Instance->db.Get(
      std::string(AccountCollections::kAccountInfo), id,
      [self = MakeHandle(*this), id](StoreStatus status, const DocumentSnapshot& snapshot) {
        if (!self) return;
        if (status == StoreStatus::NotFound) return self->ShowError(id + " DOES NOT EXIST!");
        if (status == StoreStatus::Failed) return self->ShowError("COULD NOT REACH THE SERVER!");
        AccountInfo found = snapshot.ToRecord<AccountInfo>();
        // Documents of older versions may lack "AccountID"; the document ID is the same.
        self->ShowFoundPlayer(found.AccountID.empty() ? snapshot.Id : found.AccountID, found.DisplayName);
      });
}

void AddFriendsArea::ShowFoundPlayer(const std::string& id, const std::string& name) {
  // Set before the card appears, because OnCheckClicked takes the player from these two fields and
  // not from the label.
  _currentSearchedID = id;
  _currentSearchedName = name;
  if (TextLabel* label = friendName.Get()) label->SetText(name);
  SetCardShown(true);
}

void AddFriendsArea::OnCheckClicked() {
  SetCardShown(false);
  assert(!_currentSearchedID.empty() && "OnCheckClicked needs a found player on the card.");
  if (_currentSearchedID.empty()) return;
  FriendsListUtility::Instance->AddFriend(_currentSearchedID, _currentSearchedName);
  // Friendship is mutual: put the player in the friend's list too. The
  // values are fixed here; the store may run the step on another thread.
  Friend self{AccountUtility::Instance->GetAccountID(), AccountUtility::Instance->CurrentAccountInfo().DisplayName};
  // The friend's list document is named by the friend's account ID.
  DocumentRef theirs{std::string(AccountCollections::kFriendsList), _currentSearchedID};
  CloudStoreUtility::Instance->db.RunTransaction({theirs}, AppendToFriendsList(theirs, std::move(self)));
}

}  // namespace zr
