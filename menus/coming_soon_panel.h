#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/key_input.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "menus/sliding_menu.h"

namespace zr {

// What a main-menu button opens while its menu is not built yet (the
// leaderboards, friends, theme shop, coins menu and settings): the menu's
// name, "COMING SOON" and a back button, sliding up over the main menu
// (trigger "open") and down again ("close"), each in SlideSeconds with an
// ease-out. Escape closes it too. It offers nothing else.
class ComingSoonPanel : public Component {
 public:
  static constexpr double SlideSeconds = zr::SlideSeconds;

  Handle<TextLabel> titleText;
  Handle<Animator> anim;

  // Shows the panel for the menu named `title`.
  void Open(const std::string& title);
  // The back button: "ui_click", then the panel slides away and hides.
  void Close();
  bool IsOpen() const { return _open; }
  const std::string& Title() const;

  void Start() override;

 private:
  bool _open = false;
  KeySubscription _keys;
};

// Over the whole window, hidden below it until opened: a dimmed backdrop that
// takes every pointer, a panel with the title, "COMING SOON", a line that
// says so plainly, and "BACK" at its top left.
Template<ComingSoonPanel> ComingSoonPanelTemplate();

}  // namespace zr
