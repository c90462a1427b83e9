#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_info.h"
#include "accounts/local_provider_accounts.h"
#include "platform/change_notifier.h"
#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/account_issuer.h"
#include "platform/preferences.h"
#include "platform/provider_accounts.h"
#include "platform/store/document_store.h"

namespace zr {

// The account service: creates accounts, finds them by a provider ID, loads
// this device's account and keeps the signed-in player's record. Every change
// is made to the in-memory record first and then written back whole
// (PushLocalAccountToServer) through PendingWritesUtility, which keeps a
// failed write and tries it again; writes are not awaited.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). The store is CloudStoreUtility::Instance->db, read at each call;
// account IDs are drawn by GenericUtility::Instance. Both must be registered
// before an operation that reaches the store runs.
//
// Completion actions run on the main thread, each at most once, and at most
// one of an operation's actions runs. A read that could not be made is never
// taken for a missing document: it calls the operation's `afterReadFailed`
// and changes nothing, not even "ACCOUNT_ID". Any action may be empty.
//
// The record is empty until CreateAccount/AddAccountInfo or LoginLocalAccount
// completes. Operations that change it require one (a programmer error
// otherwise: asserted, and ignored in release builds); the getters then
// return the empty record's values.
class AccountUtility : public Component {
 public:
  using Action = std::function<void()>;

  static inline AccountUtility* Instance = nullptr;

  AccountUtility(Preferences& preferences, Clock& clock) : _preferences(preferences), _clock(clock) {}

  void Awake() override;
  void OnDestroy() override;

  // --- creation and login ---------------------------------------------------

  // A new record under `displayName` (dates now, theme 1 owned and equipped,
  // no coins, no providers), handed to AddAccountInfo. A name that
  // PlayerNameProblem refuses creates nothing (logged) and calls
  // `afterReadFailed`.
  void CreateAccount(const std::string& displayName, Action afterAccountCreation, Action afterReadFailed);
  // Draws account IDs until one names no document (no limit: the ID space is
  // large), or takes the one the account issuer makes when there is one (a
  // shared store's server; no ID from it calls `afterReadFailed`), stores it
  // under "ACCOUNT_ID", makes the record current, writes it under that ID
  // and calls `afterAccountCreation`. The account and whatever
  // `afterAccountCreation` writes at once go to the store in one commit (see
  // PendingWritesUtility::BatchScope). A failed read stops the search:
  // nothing is written and `afterReadFailed` runs.
  void AddAccountInfo(AccountInfo info, Action afterAccountCreation, Action afterReadFailed);

  // Find the account linked to a provider user (through ProviderAccounts:
  // the embedded store looks the user ID up, a shared store verifies the
  // token): its ID goes to "ACCOUNT_ID" and `afterLoggedIn` runs. The record
  // is not loaded (LoginLocalAccount does that). No linked account, or a
  // credential the store refuses, calls `afterFailed` and leaves
  // "ACCOUNT_ID" alone; a store that could not answer calls `afterReadFailed`.
  void GetAccountByFacebookID(const ProviderCredential& fbID, Action afterLoggedIn, Action afterFailed,
                              Action afterReadFailed);
  void GetAccountByAppleID(const ProviderCredential& appleID, Action afterLoggedIn, Action afterFailed,
                           Action afterReadFailed);
  void GetAccountByGooglePlayID(const ProviderCredential& playID, Action afterLoggedIn, Action afterFailed,
                                Action afterReadFailed);

  // Loads the account named by "ACCOUNT_ID" as the current record, repairs
  // what older documents lack (theme 1, the ID from "ACCOUNT_ID"), stamps the
  // login time and writes the record back; a stored ID written in another
  // case (or with spaces) is stored again as the ID it is. A document known
  // to be absent (or no stored ID, or a text that is no account ID) calls
  // `afterFailedLogin`; a failed read calls `afterReadFailed`.
  void LoginLocalAccount(Action afterLoggedIn, Action afterFailedLogin, Action afterReadFailed);

  // --- accounts kept on this device ------------------------------------------

  struct LocalAccount {
    std::string id;
    std::string displayName;
  };
  using LocalAccountsFound = std::function<void(std::vector<LocalAccount>)>;

  // The accounts this device created (DocumentStore::ListLocalAccounts)
  // whose documents exist, oldest first, with their names: what a player
  // whose "ACCOUNT_ID" is gone can choose from. A failed read calls
  // `afterReadFailed` instead.
  void FindLocalAccounts(LocalAccountsFound found, Action afterReadFailed);
  // Points "ACCOUNT_ID" at `id`, for LoginLocalAccount to load.
  void UseAccountID(const std::string& id);

  // --- providers --------------------------------------------------------------

  using Synced = std::function<void(ProviderAccountStatus)>;

  // Where provider credentials meet accounts; LocalProviderAccounts (the
  // embedded store's lookup) unless the program gives another. It must
  // outlive this service.
  void UseProviderAccounts(ProviderAccounts& accounts) { _providerAccounts = &accounts; }

  // Link the provider user to the current account: once the store accepts
  // (ProviderAccounts::LinkAccount), the user ID goes into the record's
  // "Auth" and the record is written back, then `done` gets Ok; otherwise
  // `done` gets the store's answer and nothing changes. Another account may
  // carry the same ID; the lookups then take the first match. `done` may
  // be empty.
  void SyncWithFacebook(const ProviderCredential& fbid, Synced done);
  void SyncApple(const ProviderCredential& id, Synced done);
  void SyncGooglePlay(const ProviderCredential& id, Synced done);
  bool IsFacebookSynced() const;
  bool IsAppleSynced() const;
  bool IsGoogleSynced() const;

  // --- coins and themes ---------------------------------------------------------

  // Where new accounts get their IDs when the store's server issues them;
  // null: the game draws them (the embedded store). Set by the program.
  AccountIssuer* accountIssuer = nullptr;

  // The price of a theme by ID, nullopt for an ID not in the catalogue; set
  // by the program from the shop's catalogue.
  std::function<std::optional<std::int32_t>(std::int32_t themeID)> themeCoinCost;

  // Pays the price themeCoinCost gives, adds the theme to the owned list and
  // equips it. A price above the balance buys nothing (logged): the shop
  // checks the balance first, and a balance never goes below 0.
  void PurchaseAndEquipTheme(std::int32_t themeID);
  // Equips the theme, writes the record back and copies "ThemeID" into the
  // player's six leaderboard rows in one batch (not awaited); then tells
  // the observers of the equipped theme.
  void EquipTheme(std::int32_t themeID);
  // Calls `changed` after every EquipTheme (a purchase equips too), for as
  // long as the subscription lives: what a screen on show re-skins itself on.
  [[nodiscard]] Subscription ObserveEquippedTheme(std::function<void()> changed) {
    return _themeChanges.Subscribe(std::move(changed));
  }
  // Adds `coins` (a negative amount takes them); the balance stays between 0
  // and the largest 32-bit count instead of wrapping around.
  void GiveCoins(std::int32_t coins);
  std::int32_t GetCoins() const;
  std::int32_t GetThemeID() const;
  bool DoesPlayerOwnTheme(std::int32_t id) const;
  bool IsAdFree() const;

  // --- identity -------------------------------------------------------------

  std::string GetDisplayName() const;
  // The ID stored on this device under "ACCOUNT_ID" (not the record's
  // field), normalised (NormalizedAccountID).
  std::string GetAccountID() const;

  // The signed-in player's record, read-only (leaderboard rows take its
  // "DisplayName" and "CurrentTheme"). Empty until HasCurrentAccount().
  const AccountInfo& CurrentAccountInfo() const { return _currentAccountInfo; }
  bool HasCurrentAccount() const { return _hasCurrentAccount; }

  // The write-back: replaces "AccountInfo"/(ID under "ACCOUNT_ID") with the
  // whole current record, keeping as stored the fields the login could not
  // read (and refused, see PendingWritesUtility::RefuseWriteBack, once one
  // of those was changed: a coin balance that could not be read is never
  // overwritten). Not awaited.
  void PushLocalAccountToServer();

 private:
  DocumentStore& Db() const;
  bool RequireCurrentAccount(std::string_view operation) const;
  void TryFreeAccountID(AccountInfo info, Action afterAccountCreation, Action afterReadFailed);
  void ClaimAccountID(const std::string& id, AccountInfo info, const Action& afterAccountCreation);
  void ReadLocalAccounts(const std::vector<std::string>& ids, LocalAccountsFound found, Action afterReadFailed);
  void GetAccountByProvider(IdentityProviderKind provider, const ProviderCredential& credential, Action afterLoggedIn,
                            Action afterFailed, Action afterReadFailed);
  void TakeLoadedDocument(const DocumentSnapshot& snapshot);
  void SyncProvider(IdentityProviderKind provider, const ProviderCredential& credential, Synced done);
  void CopyThemeToLeaderboards(std::int32_t themeID);

  Preferences& _preferences;
  Clock& _clock;
  LocalProviderAccounts _localProviderAccounts;
  ProviderAccounts* _providerAccounts = &_localProviderAccounts;
  AccountInfo _currentAccountInfo;
  // What the login could not read, kept as stored by the write-backs.
  UnreadFields _unreadFields;
  bool _hasCurrentAccount = false;
  ChangeNotifier<> _themeChanges;
};

}  // namespace zr
