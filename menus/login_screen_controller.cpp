/*
 * Plays the click for a provider button and then passes the press to the login page, which does
 * the sign-in. Without an AudioUtility the press is silent, and without a page nothing follows the
 * click.
 */
#include "menus/login_screen_controller.h"

#include "menus/login_page_controller.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

void Click() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

}  // namespace

void LoginScreenController::LoginWithFBButton() {
  Click();
  if (auto* page = loginPageController.Get()) page->LoginWithFacebook();
}

void LoginScreenController::LoginWithAppleButton() {
  Click();
  if (auto* page = loginPageController.Get()) page->LoginWithApple();
}

void LoginScreenController::LoginWithGooglePlayButton() {
  Click();
  if (auto* page = loginPageController.Get()) page->LoginWithGooglePlay();
}

}  // namespace zr
