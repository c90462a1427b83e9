#pragma once

#include <string>

#include "accounts/provider_link.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "platform/identity_provider.h"
#include "shell/error_popup_controller.h"

namespace zr {

// Where the current account stands with one provider, as the link tab shows it.
enum class LinkState { NotLinked, Linked, NotAvailable };

// The settings menu's link tab: one button per provider this build offers
// (Facebook always; Sign in with Apple on builds that offer it, Google Play
// Games on the others), each with its state. A tap links the current account
// to the provider the player signs in with; a button whose provider is
// linked, or not offered by this device, cannot be tapped. A link is never
// removed here. While one link is under way, further taps are ignored. The
// outcome is told in the message popup, a cancelled sign-in excepted (the
// player chose it). The services are the three
// providers' Instances and AccountUtility::Instance, read at each call.
class SyncTab : public Component {
 public:
  // `isApple`: the build offers Sign in with Apple; its layout shows the
  // Apple button then, the Google Play Games button otherwise.
  explicit SyncTab(bool isApple) : _isApple(isApple) {}

  Handle<Button> facebookButton;
  Handle<Button> appleButton;
  Handle<Button> googleButton;
  Handle<TextLabel> facebookState;
  Handle<TextLabel> appleState;
  Handle<TextLabel> googleState;
  Handle<ErrorPopupController> errorPopup;

  // Brings every button and state in line with the account and the device.
  void SetupButtons();
  void FacebookButtonPressed();
  void AppleButtonPressed();
  void GoogleButtonPressed();

  LinkState StateOf(IdentityProviderKind provider) const;
  bool IsApple() const { return _isApple; }

 private:
  void SetupButton(IdentityProviderKind provider, Button* button, TextLabel* state);
  void OnLinked(const std::string& providerName, LinkOutcome outcome);
  ProviderLink::Done AfterLink(const std::string& providerName);

  bool _isApple;
  bool _linking = false;
};

// What the link tab says after a link, "" for none: "FACEBOOK LINKED!",
// "COULD NOT LINK TO FACEBOOK!", "FACEBOOK IS NOT AVAILABLE ON THIS DEVICE!".
std::string LinkMessage(const std::string& providerName, LinkOutcome outcome);
// "LINKED", "NOT LINKED", "NOT AVAILABLE".
std::string LinkStateText(LinkState state);

}  // namespace zr
