#pragma once

#include <string>

#include "accounts/add_friends_area.h"
#include "menus/friends_area.h"
#include "menus/friends_menu_tabs.h"
#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/task.h"
#include "platform/engine/text_label.h"
#include "shell/tab_controller.h"

namespace zr {

// The friends menu, sliding over the main menu: the player's own friend ID
// with a share button, and two tabs, the friends list (FriendsArea) and the
// search for a new friend by ID (AddFriendsArea). It opens on the friends
// tab when the player has a friend, else on the add tab. Uses
// AccountUtility, FriendsListUtility, GenericUtility (clipboard and share
// sheet) and AudioUtility through their instances. Escape presses the back
// button while the menu is on top.
class FriendsMenuController : public Component {
 public:
  // `gameWebLink` ends the text that shares the player's ID (a setting).
  explicit FriendsMenuController(std::string gameWebLink) : _gameWebLink(std::move(gameWebLink)) {}

  Handle<Animator> anim;
  Handle<TabController> friendsTab;
  Handle<TabController> addFriendsTab;
  Handle<FriendsArea> friendsArea;
  Handle<AddFriendsArea> addFriendsArea;
  Handle<TextLabel> friendIDText;
  Handle<Button> androidButton;
  Handle<Button> iPhoneButton;
  Handle<Button> backButton;


  void OpenMenu();
  // "ui_click", "close", and no tab, so the next opening picks its tab again.
  void CloseMenu();
  void FriendsTabButton() { SwitchTabs(FriendsMenuTabs::Friends); }
  void AddFriendsTabButton() { SwitchTabs(FriendsMenuTabs::AddFriends); }
  // Nothing for the tab shown; otherwise the tabs show `tab`, only its area
  // is shown, and it is set up afresh (the list rebuilt, the card hidden).
  void SwitchTabs(FriendsMenuTabs tab);
  // "ui_click"; at the end of the frame the share text goes to the clipboard
  // and the share sheet.
  void OnShareButtonTapped();

  FriendsMenuTabs CurrentTab() const { return _currentTab; }
  // "ADD ME ON ZIRURIZE! MY FREIND ID: {id} ", two line breaks, a space and
  // the web link.
  static std::string ShareText(const std::string& accountId, const std::string& gameWebLink);

 private:
  Task ShareAtEndOfFrame();

  std::string _gameWebLink;
  FriendsMenuTabs _currentTab = FriendsMenuTabs::None;
};

}  // namespace zr
