/*
 * Runs account creation, login, provider linking, coins and themes over one in-memory record and
 * one account ID kept in the preferences. Creation settles on an ID and ends in ClaimAccountID;
 * login reads the document and ends in TakeLoadedDocument. Both make the record current and then
 * call PushLocalAccountToServer, as later changes to coins, themes and links do. The stored ID
 * chooses which document is written and _currentAccountInfo supplies its content, so the ID has to
 * be in place before a push. The callbacks of creation, login and linking check a handle to the
 * component first and do nothing once it is gone.
 */
#include "accounts/account_utility.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "accounts/account_collections.h"
#include "accounts/account_id.h"
#include "accounts/player_name.h"
#include "accounts/cloud_store_utility.h"
#include "accounts/pending_writes_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "common/generic_utility.h"
#include "common/preference_keys.h"

namespace zr {

namespace {

// The source is a compile-time constant, so building this string during static initialisation
// depends on no other file's order.
const std::string kAccountCollection(AccountCollections::kAccountInfo);

// Lets callers pass an empty action: calling an empty std::function would throw
// std::bad_function_call.
void Run(const AccountUtility::Action& action) {
  if (action) action();
}

// Returns a reference into `auth`, so SyncProvider can assign the user ID through it. PlayGames
// leaves the switch and shares the final return, which gives every path a result.
std::string& AuthSlot(Authorization& auth, IdentityProviderKind provider) {
  switch (provider) {
    case IdentityProviderKind::Facebook:
      return auth.FacebookID;
    case IdentityProviderKind::Apple:
      return auth.AppleID;
    case IdentityProviderKind::PlayGames:
      break;
  }
  return auth.PlayGamesID;
}

// The balance after a change, held between 0 and the largest stored count
// instead of wrapping around.
std::int32_t AddCoins(std::int32_t balance, std::int32_t change) {
  // The sum is made in 64 bits, where two 32-bit values cannot overflow. 2147483600 + 100 gives
  // 2147483700 and is clamped to 2147483647; 10 - 30 gives -20 and becomes 0.
  const std::int64_t sum = std::int64_t{balance} + change;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

// A new account's document, recorded as an account of this device in the
// same write, so the player can be found again if "ACCOUNT_ID" is lost.
WriteBatch NewAccountWrites(const std::string& id, const AccountInfo& info) {
  WriteBatch batch;
  batch.Set(kAccountCollection, id, ToMap(info));
  batch.KeepLocalAccount(id);
  return batch;
}

}  // namespace

// The latest component to wake becomes the instance. OnDestroy compares before clearing, so
// destroying an earlier one leaves its successor registered.
void AccountUtility::Awake() { Instance = this; }

void AccountUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Looks the service up at each call instead of keeping a reference, so the store in use is that of
// the current CloudStoreUtility. One must be registered before this is called.
DocumentStore& AccountUtility::Db() const {
  assert(CloudStoreUtility::Instance != nullptr && "AccountUtility needs CloudStoreUtility to be registered first.");
  return CloudStoreUtility::Instance->db;
}

// Stops a debug build at the assert; where asserts are compiled out, it logs and returns false so
// that the caller can leave before touching the empty record.
bool AccountUtility::RequireCurrentAccount(std::string_view operation) const {
  assert(_hasCurrentAccount && "This AccountUtility operation needs a created or loaded account.");
  if (!_hasCurrentAccount) Log(std::string(operation) + " ignored: no account is loaded");
  return _hasCurrentAccount;
}

// --- creation -----------------------------------------------------------------

void AccountUtility::CreateAccount(const std::string& displayName, Action afterAccountCreation,
                                   Action afterReadFailed) {
  // The store would refuse the account document without a word.
  if (auto problem = PlayerNameProblem(displayName)) {
    Log("No account created: " + *problem);
    return Run(afterReadFailed);
  }
  AccountInfo info;
  info.DisplayName = displayName;
  info.CreatedTime = _clock.UtcNow();
  info.LastLoginTime = _clock.UtcNow();
  info.AdFree = false;
  // DoesPlayerOwnTheme searches only this list, so the theme equipped from the start has to be in
  // it to count as owned.
  info.UnlockedThemes = {1};
  info.CurrentTheme = 1;
  info.Coins = 0;
  info.Auth = Authorization{"", "", ""};
  AddAccountInfo(std::move(info), std::move(afterAccountCreation), std::move(afterReadFailed));
}

void AccountUtility::AddAccountInfo(AccountInfo info, Action afterAccountCreation, Action afterReadFailed) {
  if (accountIssuer == nullptr) {
    return TryFreeAccountID(std::move(info), std::move(afterAccountCreation), std::move(afterReadFailed));
  }
  accountIssuer->CreateAccount([self = MakeHandle(*this), info = std::move(info),
                                afterAccountCreation = std::move(afterAccountCreation),
                                afterReadFailed = std::move(afterReadFailed)](std::optional<std::string> id) mutable {
    if (!self) return;
    if (!id) return Run(afterReadFailed);
    // An issued ID goes straight to the claim, without the lookup that TryFreeAccountID makes for
    // an ID drawn here.
    self->ClaimAccountID(*id, std::move(info), afterAccountCreation);
  });
}

void AccountUtility::TryFreeAccountID(AccountInfo info, Action afterAccountCreation, Action afterReadFailed) {
  assert(GenericUtility::Instance != nullptr && "AccountUtility needs GenericUtility to draw account IDs.");
  if (GenericUtility::Instance == nullptr) return Run(afterReadFailed);
  const std::string candidate = GenericUtility::Instance->GetRandom5Code();
  Db().Get(kAccountCollection, candidate,
           [self = MakeHandle(*this), candidate, info = std::move(info),
            afterAccountCreation = std::move(afterAccountCreation),
            afterReadFailed = std::move(afterReadFailed)](StoreStatus status, const DocumentSnapshot&) mutable {
             if (!self) return;
             switch (status) {
               // The callback is mutable so that the record and both actions can be moved into the
               // next draw. Each taken ID costs one more read, and the actions stay unrun until a
               // draw is free or a read fails.
               case StoreStatus::Ok:  // taken: draw again with the same record
                 return self->TryFreeAccountID(std::move(info), std::move(afterAccountCreation),
                                               std::move(afterReadFailed));
               case StoreStatus::NotFound:
                 return self->ClaimAccountID(candidate, std::move(info), afterAccountCreation);
               // A failed read says nothing about whether the ID is taken. Claiming it anyway
               // could replace another player's document, so the search ends here.
               case StoreStatus::Failed:
                 Log("Could not check whether account ID " + candidate + " is free");
                 return Run(afterReadFailed);
             }
           });
}

void AccountUtility::ClaimAccountID(const std::string& id, AccountInfo info, const Action& afterAccountCreation) {
  // The account and every document the creation action writes (leaderboard
  // rows, friends list, records) are one commit: a first start cut short
  // leaves all of them or none.
  PendingWritesUtility::BatchScope creation;
  // This has to come before `info` is moved into the current record below. For a record from
  // CreateAccount, AccountID is still empty in this write; the push further down writes the same
  // document again with the ID filled in.
  WriteBack(NewAccountWrites(id, info));
  // PushLocalAccountToServer finds its document through this preference, so it is written before
  // the push.
  WritePref(_preferences, PrefKeys::AccountId, id);
  info.AccountID = id;
  _currentAccountInfo = std::move(info);
  // Forgets what an earlier login could not read; those fields belong to another document and must
  // not affect this account's write-backs.
  _unreadFields = UnreadFields{};
  _hasCurrentAccount = true;
  PushLocalAccountToServer();
  // Runs while `creation` is still in scope, which is what puts the action's own writes into the
  // same commit. Writes it starts later, from a callback of its own, come after the scope has
  // closed.
  Run(afterAccountCreation);
}

// --- provider lookups -----------------------------------------------------------

void AccountUtility::GetAccountByFacebookID(const ProviderCredential& fbID, Action afterLoggedIn, Action afterFailed,
                                            Action afterReadFailed) {
  GetAccountByProvider(IdentityProviderKind::Facebook, fbID, std::move(afterLoggedIn), std::move(afterFailed),
                       std::move(afterReadFailed));
}

void AccountUtility::GetAccountByAppleID(const ProviderCredential& appleID, Action afterLoggedIn, Action afterFailed,
                                         Action afterReadFailed) {
  GetAccountByProvider(IdentityProviderKind::Apple, appleID, std::move(afterLoggedIn), std::move(afterFailed),
                       std::move(afterReadFailed));
}

void AccountUtility::GetAccountByGooglePlayID(const ProviderCredential& playID, Action afterLoggedIn,
                                              Action afterFailed, Action afterReadFailed) {
  GetAccountByProvider(IdentityProviderKind::PlayGames, playID, std::move(afterLoggedIn), std::move(afterFailed),
                       std::move(afterReadFailed));
}

// The three public lookups differ only in the provider kind passed here.
void AccountUtility::GetAccountByProvider(IdentityProviderKind provider, const ProviderCredential& credential,
                                          Action afterLoggedIn, Action afterFailed, Action afterReadFailed) {
  _providerAccounts->FindAccount(
      provider, credential,
      [self = MakeHandle(*this), afterLoggedIn = std::move(afterLoggedIn), afterFailed = std::move(afterFailed),
       afterReadFailed = std::move(afterReadFailed)](ProviderAccountStatus status, const std::string& accountId) {
        if (!self) return;
        // Failed is split off first, because it means no answer was given. Any other status but Ok
        // is an answer, and lets the caller go on as if no account is linked.
        if (status == ProviderAccountStatus::Failed) return Run(afterReadFailed);
        if (status != ProviderAccountStatus::Ok) return Run(afterFailed);
        // Only the preference changes here; the record in memory is still the earlier one.
        // LoginLocalAccount has to follow before anything is pushed, since a push writes the
        // record in memory under this ID.
        WritePref(self->_preferences, PrefKeys::AccountId, accountId);
        Run(afterLoggedIn);
      });
}

// --- login ----------------------------------------------------------------------

void AccountUtility::LoginLocalAccount(Action afterLoggedIn, Action afterFailedLogin, Action afterReadFailed) {
  // GetAccountID has already normalised the text, so a stored "ab12c " is checked and read as
  // AB12C. An empty or malformed ID ends here without a store read.
  const std::string id = GetAccountID();
  if (!IsAccountID(id)) {
    Log(id.empty() ? "No account ID is stored on this device."
                   : "The stored account ID \"" + id + "\" is no account ID.");
    return Run(afterFailedLogin);
  }
  Db().Get(kAccountCollection, id,
           [self = MakeHandle(*this), id, afterLoggedIn = std::move(afterLoggedIn),
            afterFailedLogin = std::move(afterFailedLogin),
            afterReadFailed = std::move(afterReadFailed)](StoreStatus status, const DocumentSnapshot& snapshot) {
             if (!self) return;
             switch (status) {
               case StoreStatus::NotFound:
                 Log("Document " + id + " does not exist!");
                 return Run(afterFailedLogin);
               case StoreStatus::Failed:
                 Log("Could not read account " + id);
                 return Run(afterReadFailed);
               case StoreStatus::Ok:
                 self->TakeLoadedDocument(snapshot);
                 return Run(afterLoggedIn);
             }
           });
}

void AccountUtility::TakeLoadedDocument(const DocumentSnapshot& snapshot) {
  Log("Document data for " + snapshot.Id + " document:");
  // A missing "CurrentTheme" reads as 1 (see AccountInfo::Fields).
  AccountInfo info;
  // Remembers the fields that could not be read, so that later write-backs can keep them as stored
  // instead of replacing them with the defaults in `info`.
  _unreadFields = ReadKeepingUnread(snapshot.Data, info);
  info.LastLoginTime = _clock.UtcNow();
  if (info.AccountID.empty()) info.AccountID = GetAccountID();
  // Compares the raw preference with its normalised form: "ab12c " differs from "AB12C" and is
  // stored again, while an ID already in its proper form causes no write.
  if (ReadPref(_preferences, PrefKeys::AccountId) != GetAccountID()) UseAccountID(GetAccountID());
  _currentAccountInfo = std::move(info);
  // Must be set before the push, which ignores the call while no account is current.
  _hasCurrentAccount = true;
  PushLocalAccountToServer();
  Log("ACCOUNT " + _currentAccountInfo.DisplayName + " LOGGED IN!");
}

// --- accounts kept on this device ----------------------------------------------------

void AccountUtility::FindLocalAccounts(LocalAccountsFound found, Action afterReadFailed) {
  auto listed = [self = MakeHandle(*this), found = std::move(found), afterReadFailed = std::move(afterReadFailed)](
                    StoreStatus status, const std::vector<std::string>& ids) mutable {
    if (!self) return;
    if (status != StoreStatus::Ok) return Run(afterReadFailed);
    self->ReadLocalAccounts(ids, std::move(found), std::move(afterReadFailed));
  };
  Db().ListLocalAccounts(std::move(listed));
}

// Starts one read per ID and gathers the answers in a shared block, which the callbacks keep alive
// after this method has returned.
void AccountUtility::ReadLocalAccounts(const std::vector<std::string>& ids, LocalAccountsFound found,
                                       Action afterReadFailed) {
  struct Reads {
    std::vector<std::optional<LocalAccount>> accounts;
    std::size_t answered = 0;
    bool failed = false;
  };
  auto reads = std::make_shared<Reads>();
  // One slot per ID, filled by index, keeps the accounts in the order of `ids` whatever order the
  // answers arrive in.
  reads->accounts.resize(ids.size());
  auto finish = [reads, found = std::move(found), afterReadFailed = std::move(afterReadFailed)] {
    if (reads->failed) return Run(afterReadFailed);
    std::vector<LocalAccount> existing;
    for (auto& account : reads->accounts) {
      if (account) existing.push_back(std::move(*account));
    }
    found(std::move(existing));
  };
  // With no IDs no read would ever answer, so the empty result is reported at once.
  if (ids.empty()) return finish();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // `count` is the full number of IDs, not the reads started so far, so an answer that arrives
    // during the loop cannot finish the list early.
    Db().Get(kAccountCollection, ids[i], [reads, i, count = ids.size(), finish](StoreStatus status,
                                                                                const DocumentSnapshot& snapshot) {
      if (status == StoreStatus::Ok) {
        reads->accounts[i] = LocalAccount{snapshot.Id, snapshot.ToRecord<AccountInfo>().DisplayName};
      }
      // One failed read fails the whole search, since a list with a gap could hide the player's
      // account. NotFound is no failure: the slot stays empty and finish skips it.
      reads->failed = reads->failed || status == StoreStatus::Failed;
      // Only the last answer calls finish, so one action runs once. With three IDs and the second
      // not found, the third answer brings the count to 3 and two accounts are reported.
      if (++reads->answered == count) finish();
    });
  }
}

// Stores the ID without loading or checking it. LoginLocalAccount has to come next, before any
// push, because write-backs address the document by this value.
void AccountUtility::UseAccountID(const std::string& id) { WritePref(_preferences, PrefKeys::AccountId, id); }

// --- providers ------------------------------------------------------------------

void AccountUtility::SyncProvider(IdentityProviderKind provider, const ProviderCredential& credential, Synced done) {
  // Wraps `done` so that the early refusal and the store's answer can both report without testing
  // for an empty function.
  auto report = [done = std::move(done)](ProviderAccountStatus status) {
    if (done) done(status);
  };
  if (!RequireCurrentAccount("Linking a provider")) return report(ProviderAccountStatus::Failed);
  _providerAccounts->LinkAccount(
      provider, credential, GetAccountID(),
      [self = MakeHandle(*this), provider, userId = credential.userId, report](ProviderAccountStatus status) {
        if (!self) return;
        if (status == ProviderAccountStatus::Ok) {
          // The record takes the link before `done` runs, so a caller asking IsFacebookSynced and
          // the like from `done` already sees it.
          AuthSlot(self->_currentAccountInfo.Auth, provider) = userId;
          self->PushLocalAccountToServer();
        }
        report(status);
      });
}

void AccountUtility::SyncWithFacebook(const ProviderCredential& fbid, Synced done) {
  SyncProvider(IdentityProviderKind::Facebook, fbid, std::move(done));
}
void AccountUtility::SyncApple(const ProviderCredential& id, Synced done) {
  SyncProvider(IdentityProviderKind::Apple, id, std::move(done));
}
void AccountUtility::SyncGooglePlay(const ProviderCredential& id, Synced done) {
  SyncProvider(IdentityProviderKind::PlayGames, id, std::move(done));
}

// These three answer from the record in memory without asking the store, so they are false until
// an account is current.
bool AccountUtility::IsFacebookSynced() const { return !_currentAccountInfo.Auth.FacebookID.empty(); }
bool AccountUtility::IsAppleSynced() const { return !_currentAccountInfo.Auth.AppleID.empty(); }
bool AccountUtility::IsGoogleSynced() const { return !_currentAccountInfo.Auth.PlayGamesID.empty(); }

// --- coins and themes -------------------------------------------------------------

void AccountUtility::PurchaseAndEquipTheme(std::int32_t themeID) {
  if (!RequireCurrentAccount("PurchaseAndEquipTheme")) return;
  assert(themeCoinCost && "Buying a theme needs the catalogue's prices.");
  const std::optional<std::int32_t> cost = themeCoinCost ? themeCoinCost(themeID) : std::nullopt;
  assert(cost && "PurchaseAndEquipTheme was given an ID that is not in the catalogue.");
  if (!cost) return;
  // A price equal to the balance is accepted: 100 coins buy a theme for 100 and leave 0, while 150
  // is refused. A negative price is refused because subtracting it would add coins.
  if (*cost < 0 || *cost > _currentAccountInfo.Coins) {
    Log("Theme " + std::to_string(themeID) + " costs " + std::to_string(*cost) + " coins; the balance is " +
        std::to_string(_currentAccountInfo.Coins) + ": not bought");
    return;
  }
  // Payment and ownership change in memory first, so the push inside EquipTheme writes the new
  // balance, the owned theme and the equipped theme in one document.
  _currentAccountInfo.Coins -= *cost;
  _currentAccountInfo.UnlockedThemes.push_back(themeID);
  EquipTheme(themeID);
}

void AccountUtility::EquipTheme(std::int32_t themeID) {
  if (!RequireCurrentAccount("EquipTheme")) return;
  _currentAccountInfo.CurrentTheme = themeID;
  PushLocalAccountToServer();
  CopyThemeToLeaderboards(themeID);
  // Comes after the record has changed, so observers that call GetThemeID get the new theme. It
  // does not wait for the store.
  _themeChanges.Notify();
}

void AccountUtility::CopyThemeToLeaderboards(std::int32_t themeID) {
  WriteBatch batch;
  for (std::string_view collection : AccountCollections::kLeaderboards) {
    // Names only "ThemeID", leaving scores and other row fields out of the update. Rows are
    // addressed by the record's own AccountID field, not by the preference.
    batch.Update(std::string(collection), _currentAccountInfo.AccountID, FieldUpdates{{"ThemeID", themeID}});
  }
  WriteBack(std::move(batch));
}

void AccountUtility::GiveCoins(std::int32_t coins) {
  if (!RequireCurrentAccount("GiveCoins")) return;
  // Taking more than the balance ends at 0 without a report, so a caller that needs the full
  // amount paid compares with GetCoins first, as PurchaseAndEquipTheme does with the record.
  _currentAccountInfo.Coins = AddCoins(_currentAccountInfo.Coins, coins);
  PushLocalAccountToServer();
}

std::int32_t AccountUtility::GetCoins() const { return _currentAccountInfo.Coins; }

std::int32_t AccountUtility::GetThemeID() const { return _currentAccountInfo.CurrentTheme; }

// The empty record owns nothing, so before an account is current this is false even for theme 1,
// which GetThemeID returns by default.
bool AccountUtility::DoesPlayerOwnTheme(std::int32_t id) const {
  const auto& owned = _currentAccountInfo.UnlockedThemes;
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool AccountUtility::IsAdFree() const { return _currentAccountInfo.AdFree; }

// --- identity -------------------------------------------------------------------

std::string AccountUtility::GetDisplayName() const { return _currentAccountInfo.DisplayName; }

// Normalises on every read, so lookups and write-backs use the same document ID even before a
// login has stored the tidy form.
std::string AccountUtility::GetAccountID() const {
  return NormalizedAccountID(ReadPref(_preferences, PrefKeys::AccountId));
}

void AccountUtility::PushLocalAccountToServer() {
  if (!RequireCurrentAccount("PushLocalAccountToServer")) return;
  std::optional<ValueMap> document = _unreadFields.WriteBackOf(_currentAccountInfo);
  // No document means a field the login could not read has since been changed. The write is
  // reported as refused and dropped; the change stays in memory.
  if (!document) {
    if (PendingWritesUtility::Instance != nullptr) {
      PendingWritesUtility::Instance->RefuseWriteBack(kAccountCollection + "/" + GetAccountID());
    }
    return;
  }
  WriteBackDocument(kAccountCollection, GetAccountID(), std::move(*document));
}

}  // namespace zr
