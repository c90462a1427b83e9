#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "menus/bad_words.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/input_field.h"
#include "shell/tab_controller.h"

namespace zr {

class LoginPageController;

enum class RegisterTab { None = 0, Register = 1, Login = 2 };

// The screen a device without an account opens on: the Register tab (a name
// and the create button) and the Login tab (the provider buttons). The
// screen is this component's object; CloseScreen hides it and empties the
// name. A name goes to the login page only when it passes, in this order:
// not empty, no filtered entry in it (any case), at most 16 UTF-16 units.
class RegisterScreen : public Component {
 public:
  static constexpr std::size_t MaxNameUnits = 16;

  Handle<InputField> nameInput;
  Handle<TabController> registerTab;
  Handle<TabController> loginTab;
  Handle<GameObject> registerArea;
  Handle<GameObject> loginArea;
  std::vector<std::string> badWords = DefaultBadWords();

  void Setup(LoginPageController& loginPage);
  // The Register tab, then the screen shown.
  void OpenScreen();
  void CloseScreen();
  bool IsOpen() const;
  // Nothing when `tab` is already current; otherwise both tab buttons show
  // their state and only that tab's area is shown.
  void SwitchTabs(RegisterTab tab);
  void SwitchToLoginTab() { SwitchTabs(RegisterTab::Login); }
  void SwitchToRegisterTab() { SwitchTabs(RegisterTab::Register); }
  RegisterTab CurrentTab() const { return _currenTab; }
  // The create button: "ui_click", then the checks above; a refused name is
  // kept in the field and the reason shown for 2 s ("PROFANITY NOT
  // ALLOWED!", "USERNAME IS TOO LONG!"); a good one starts the login page's
  // create-account sequence, unchanged (no trimming, case kept).
  void CreatePlayerButton();
  // True when the name, lower-cased, contains any entry of badWords.
  bool IsNameBad(const std::string& name) const;

 private:
  Handle<LoginPageController> _loginPageController;
  RegisterTab _currenTab = RegisterTab::None;
};

}  // namespace zr
