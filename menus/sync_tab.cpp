/*
 * Shows how the account stands with each sign-in provider and starts a link when a button is
 * tapped. SetupButtons derives each state afresh from the account and the provider services and
 * sets the button and its label from it. A tap passes the service a callback made by AfterLink,
 * which also marks a link as under way; the outcome returns through OnLinked, which clears the
 * mark, refreshes the buttons and shows the message.
 */
#include "menus/sync_tab.h"

#include "accounts/account_utility.h"
#include "accounts/apple_sign_in_utiliity.h"
#include "accounts/facebook_utility.h"
#include "accounts/google_play_sign_in_utility.h"
#include "platform/engine/game_object.h"
#include "shell/button_text_color_changer.h"

namespace zr {

namespace {

constexpr float kMessageSeconds = 3;

const IdentityProvider* ProviderOf(IdentityProviderKind provider) {
  switch (provider) {
    case IdentityProviderKind::Facebook:
      return FacebookUtility::Instance ? &FacebookUtility::Instance->Provider() : nullptr;
    case IdentityProviderKind::Apple:
      return AppleSignInUtiliity::Instance ? &AppleSignInUtiliity::Instance->Provider() : nullptr;
    case IdentityProviderKind::PlayGames:
      return GooglePlaySignInUtility::Instance ? &GooglePlaySignInUtility::Instance->Provider() : nullptr;
  }
  return nullptr;
}

// Without an account service nothing counts as linked, and StateOf goes on to ask whether the
// provider is available.
bool IsLinked(IdentityProviderKind provider) {
  const AccountUtility* accounts = AccountUtility::Instance;
  if (accounts == nullptr) return false;
  switch (provider) {
    case IdentityProviderKind::Facebook:
      return accounts->IsFacebookSynced();
    case IdentityProviderKind::Apple:
      return accounts->IsAppleSynced();
    case IdentityProviderKind::PlayGames:
      return accounts->IsGoogleSynced();
  }
  return false;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    // Changes ASCII letters only and leaves other bytes as they are, so "Facebook" becomes
    // "FACEBOOK" and a digit or space is untouched.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string LinkMessage(const std::string& providerName, LinkOutcome outcome) {
  const std::string name = Upper(providerName);
  switch (outcome) {
    case LinkOutcome::Linked:
      return name + " LINKED!";
    case LinkOutcome::Cancelled:
      // OnLinked takes the empty text to mean that no popup is shown.
      return "";
    case LinkOutcome::NotAvailable:
      return name + " IS NOT AVAILABLE ON THIS DEVICE!";
    case LinkOutcome::Failed:
      break;
  }
  return "COULD NOT LINK TO " + name + "!";
}

std::string LinkStateText(LinkState state) {
  switch (state) {
    case LinkState::Linked:
      return "LINKED";
    case LinkState::NotAvailable:
      return "NOT AVAILABLE";
    case LinkState::NotLinked:
      break;
  }
  return "NOT LINKED";
}

LinkState SyncTab::StateOf(IdentityProviderKind provider) const {
  // The link is checked first, so an account that is already linked shows LINKED even where the
  // provider is not available.
  if (IsLinked(provider)) return LinkState::Linked;
  const IdentityProvider* offered = ProviderOf(provider);
  return offered != nullptr && offered->IsAvailable() ? LinkState::NotLinked : LinkState::NotAvailable;
}

void SyncTab::SetupButtons() {
  SetupButton(IdentityProviderKind::Facebook, facebookButton.Get(), facebookState.Get());
  if (_isApple) {
    SetupButton(IdentityProviderKind::Apple, appleButton.Get(), appleState.Get());
  } else {
    SetupButton(IdentityProviderKind::PlayGames, googleButton.Get(), googleState.Get());
  }
}

void SyncTab::SetupButton(IdentityProviderKind provider, Button* button, TextLabel* state) {
  if (button == nullptr) return;
  const LinkState shown = StateOf(provider);
  button->SetInteractable(shown == LinkState::NotLinked);
  if (auto* changer = button->gameObject().GetComponent<ButtonTextColorChanger>()) changer->UpdateButton();
  if (state != nullptr) state->SetText(LinkStateText(shown));
}

// Sets the mark as well as making the callback, so call it only when a link really starts. Only
// OnLinked clears the mark, so the service must report an outcome even on failure. The name is
// captured by value, and if the tab is gone by then the outcome is dropped.
ProviderLink::Done SyncTab::AfterLink(const std::string& providerName) {
  _linking = true;
  return [self = MakeHandle(*this), providerName](LinkOutcome outcome) {
    if (auto* tab = self.Get()) tab->OnLinked(providerName, outcome);
  };
}

void SyncTab::OnLinked(const std::string& providerName, LinkOutcome outcome) {
  // Cleared before anything else, so the next tap is accepted whatever the outcome, a cancelled
  // one included.
  _linking = false;
  SetupButtons();
  const std::string message = LinkMessage(providerName, outcome);
  if (auto* popup = errorPopup.Get(); popup != nullptr && !message.empty())
    popup->FireErrorPopup(message, kMessageSeconds);
}

void SyncTab::FacebookButtonPressed() {
  // One mark covers all the providers, so a link under way with one also blocks the others.
  if (_linking || FacebookUtility::Instance == nullptr) return;
  // AfterLink runs as the argument is evaluated, before the service is entered, so the mark is
  // already set if the service answers at once.
  FacebookUtility::Instance->SyncWithFacebook(AfterLink(FacebookUtility::Instance->Provider().Name()));
}

void SyncTab::AppleButtonPressed() {
  if (_linking || AppleSignInUtiliity::Instance == nullptr) return;
  // This name goes into the message, so a success reads "APPLE LINKED!".
  AppleSignInUtiliity::Instance->SyncWithApple(AfterLink("Apple"));
}

void SyncTab::GoogleButtonPressed() {
  if (_linking || GooglePlaySignInUtility::Instance == nullptr) return;
  GooglePlaySignInUtility::Instance->SyncWithGooglePlay(
      AfterLink(GooglePlaySignInUtility::Instance->Provider().Name()));
}

}  // namespace zr
