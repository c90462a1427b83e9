/*
 * Runs the friends menu as a small state machine over the current tab. OpenMenu fills in the ID,
 * picks a tab through SwitchTabs and starts the slide; CloseMenu resets the tab to None. Without
 * that reset, SwitchTabs would take the next opening on the same tab for no change and would not
 * refresh its area.
 */
#include "menus/friends_menu_controller.h"

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "common/generic_utility.h"
#include "menus/menu_parts.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

void Click() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

std::string AccountID() {
  // An empty ID when there is no account service, so the label and the share text still work.
  return AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetAccountID() : std::string();
}

void SetShown(const Handle<Button>& button, bool shown) {
  if (Button* target = button.Get()) target->gameObject().SetActive(shown);
}

}  // namespace

std::string FriendsMenuController::ShareText(const std::string& accountId, const std::string& gameWebLink) {
  return "ADD ME ON ZIRURIZE! MY FREIND ID: " + accountId + " \n\n " + gameWebLink;
}


void FriendsMenuController::OpenMenu() {
  Click();
  SetShown(androidButton, true);
  SetShown(iPhoneButton, false);
  if (TextLabel* id = friendIDText.Get()) id->SetText(AccountID());
  // No friends service counts as having no friends, which leads to the add tab.
  const bool hasFriends =
      FriendsListUtility::Instance != nullptr && !FriendsListUtility::Instance->GetFriendsList().empty();
  SwitchTabs(hasFriends ? FriendsMenuTabs::Friends : FriendsMenuTabs::AddFriends);
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

void FriendsMenuController::CloseMenu() {
  Click();
  if (Animator* animator = anim.Get()) animator->SetTrigger("close");
  _currentTab = FriendsMenuTabs::None;
}

void FriendsMenuController::SwitchTabs(FriendsMenuTabs tab) {
  if (tab == _currentTab) return;
  // Set before the areas are refreshed, so CurrentTab already gives the new tab while they are set
  // up.
  _currentTab = tab;
  const bool friends = tab == FriendsMenuTabs::Friends;
  const bool add = tab == FriendsMenuTabs::AddFriends;
  if (TabController* shown = friendsTab.Get()) shown->UpdateTab(friends);
  if (TabController* shown = addFriendsTab.Get()) shown->UpdateTab(add);
  FriendsArea* list = friendsArea.Get();
  AddFriendsArea* search = addFriendsArea.Get();
  if (list != nullptr) list->gameObject().SetActive(friends);
  if (search != nullptr) search->gameObject().SetActive(add);
  // The area is made active first and filled afterwards; the other one is already hidden.
  if (friends && list != nullptr) list->SetupPage();
  if (add && search != nullptr) search->ShowArea();
}

void FriendsMenuController::OnShareButtonTapped() {
  Click();
  StartSequence(ShareAtEndOfFrame());
}

Task FriendsMenuController::ShareAtEndOfFrame() {
  co_await EndOfFrame();
  // Built after the wait, so it carries the account ID as it is at the end of the frame.
  const std::string text = ShareText(AccountID(), _gameWebLink);
  // Without the utility, neither the clipboard nor the share sheet gets the text.
  if (GenericUtility::Instance == nullptr) co_return;
  GenericUtility::Instance->CopyToClipboard(text);
  GenericUtility::Instance->ShareResultText(text);
}

}  // namespace zr
