#pragma once

#include <string>

#include "menus/credits_tab.h"
#include "menus/settings_tab.h"
#include "menus/sync_tab.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/preferences.h"
#include "platform/web_links.h"
#include "shell/tab_controller.h"

namespace zr {

enum class SettingsMenuTabs { Settings = 0, Sync = 1, Credits = 2 };

// The settings menu, a sliding menu, with its tabs: the settings
// themselves, linking the account to sign-in providers, and the credits. It opens on the settings tab
// and keeps the last tab while the scene lives. Escape closes it.
class SettingsMenuController : public Component {
 public:
  Handle<TabController> settingsTab;
  Handle<TabController> syncTab;
  Handle<TabController> creditsTab;
  Handle<GameObject> settingsTabArea;
  Handle<GameObject> syncTabArea;
  Handle<GameObject> creditsTabArea;
  Handle<Animator> anim;
  Handle<SyncTab> syncTabController;
  Handle<SettingsTab> settingsTabController;

  void OpenWithButton();
  void HideWithButton();
  void SettingsTabButton() { MoveToTab(SettingsMenuTabs::Settings); }
  void SyncTabButton() { MoveToTab(SettingsMenuTabs::Sync); }
  void CreditsTabButton() { MoveToTab(SettingsMenuTabs::Credits); }
  SettingsMenuTabs CurrentTab() const { return _currentTab; }
  bool IsOpen() const { return _open; }


 private:
  void MoveToTab(SettingsMenuTabs tab);

  // Not the tab an opening asks for, so the first opening runs the whole switch.
  SettingsMenuTabs _currentTab = SettingsMenuTabs::Sync;
  bool _open = false;
};

struct SettingsMenuDevices {
  Preferences& preferences;
  WebLinks& webLinks;
  std::string privacyPolicyLink;
  std::string termsLink;
  // The build offers Sign in with Apple (the link tab shows Apple instead
  // of Google Play Games). The desktop offers neither.
  bool isApple = false;
};

// Over the whole window below the header, hidden until opened.
Template<SettingsMenuController> SettingsMenuTemplate(const SettingsMenuDevices& devices);

// The settings on a play screen: a small button at the page's top right
// that opens the menu, the menu over the board, and a message popup of its
// own for the link tab. The board behind follows what the menu changes
// (it observes the settings).
SettingsMenuController& AddInGameSettings(GameObject& root, const SettingsMenuDevices& devices);

}  // namespace zr
