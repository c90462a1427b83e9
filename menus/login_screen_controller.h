#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace zr {

class LoginPageController;

// The register screen's Login tab: three provider buttons, each playing
// "ui_click" and handing the sign-in to the login page.
class LoginScreenController : public Component {
 public:
  Handle<LoginPageController> loginPageController;

  void LoginWithFBButton();
  void LoginWithAppleButton();
  void LoginWithGooglePlayButton();
};

}  // namespace zr
