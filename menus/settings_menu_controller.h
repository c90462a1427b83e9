#pragma once

#include <string>

#include "menus/credits_tab.h"
#include "menus/settings_tab.h"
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

// The settings menu, a sliding menu of the main-menu scene, with its tabs:
// the settings themselves and the credits. It opens on the settings tab
// and keeps the last tab while the scene lives. Escape closes it.
class SettingsMenuController : public Component {
 public:
  Handle<TabController> settingsTab;
  Handle<TabController> creditsTab;
  Handle<GameObject> settingsTabArea;
  Handle<GameObject> creditsTabArea;
  Handle<Animator> anim;
  Handle<SettingsTab> settingsTabController;

  void OpenWithButton();
  void HideWithButton();
  void SettingsTabButton() { MoveToTab(SettingsMenuTabs::Settings); }
  void CreditsTabButton() { MoveToTab(SettingsMenuTabs::Credits); }
  SettingsMenuTabs CurrentTab() const { return _currentTab; }
  bool IsOpen() const { return _open; }


 private:
  void MoveToTab(SettingsMenuTabs tab);

  // Not a tab this menu shows, so the first opening runs the whole switch.
  SettingsMenuTabs _currentTab = SettingsMenuTabs::Sync;
  bool _open = false;
};

struct SettingsMenuDevices {
  Preferences& preferences;
  WebLinks& webLinks;
  std::string privacyPolicyLink;
  std::string termsLink;
};

// Over the whole window below the header, hidden until opened.
Template<SettingsMenuController> SettingsMenuTemplate(const SettingsMenuDevices& devices);

}  // namespace zr
