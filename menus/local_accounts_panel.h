#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace zr {

// What the login page offers when this device no longer knows its player
// ("ACCOUNT_ID" lost with its preferences, or naming an account the game
// file does not hold) and the game file keeps several accounts made here:
// one button per account ("ADA (G3IDD)", at most kMaxShown, oldest first)
// and "NEW PLAYER" for the register screen. The panel is this component's
// object; `accountList` is the column the account buttons go in.
class LocalAccountsPanel : public Component {
 public:
  static constexpr std::size_t kMaxShown = 4;
  using Choose = std::function<void(const std::string& accountID)>;

  Handle<GameObject> accountList;

  void Show(const std::vector<AccountUtility::LocalAccount>& accounts, Choose choose,
            std::function<void()> newPlayer);
  void Hide();
  bool IsShown() const;
  void NewPlayer();

 private:
  void Pick(const std::string& accountID);

  Choose _choose;
  std::function<void()> _newPlayer;
};

}  // namespace zr
