/*
 * Lists the accounts found on the device as buttons and reports the player's choice through one of
 * two callbacks. Show stores the callbacks and rebuilds the buttons; a press then hides the panel
 * before the callback runs.
 */
#include "menus/local_accounts_panel.h"

#include <utility>

#include "common/layout/widgets.h"
#include "platform/engine/game_object.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

constexpr Vec2 kAccountButton{860, 130};

void Click() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

}  // namespace

void LocalAccountsPanel::Show(const std::vector<AccountUtility::LocalAccount>& accounts, Choose choose,
                              std::function<void()> newPlayer) {
  _choose = std::move(choose);
  _newPlayer = std::move(newPlayer);
  GameObject* list = accountList.Get();
  if (list == nullptr) return;
  DestroyChildren(*list);
  auto self = MakeHandle(*this);
  // Accounts beyond the first kMaxShown get no button.
  for (std::size_t i = 0; i < accounts.size() && i < kMaxShown; ++i) {
    const AccountUtility::LocalAccount& account = accounts[i];
    Button& button = ui::AddButton(*list, "account" + std::to_string(i), account.displayName + " (" + account.id + ")",
                                   ui::ButtonStyles::Primary, kAccountButton);
    // The id is copied into the listener, since `accounts` need not outlive this call.
    button.onClick.AddListener([self, id = account.id] {
      if (auto* panel = self.Get()) panel->Pick(id);
    });
  }
  gameObject().SetActive(true);
}

void LocalAccountsPanel::Hide() { gameObject().SetActive(false); }

bool LocalAccountsPanel::IsShown() const { return gameObject().IsActive(); }

void LocalAccountsPanel::Pick(const std::string& accountID) {
  // A second press after the panel has closed is ignored, so one showing gives one choice.
  if (!IsShown()) return;
  // Called through a copy, because the callback may lead to another Show, which replaces _choose
  // while it would still be running.
  const Choose chosen = _choose;
  Hide();
  Click();
  if (chosen) chosen(accountID);
}

void LocalAccountsPanel::NewPlayer() {
  if (!IsShown()) return;
  const std::function<void()> chosen = _newPlayer;
  Hide();
  Click();
  if (chosen) chosen();
}

}  // namespace zr
