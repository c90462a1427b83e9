/*
 * Runs the register and login tabs and checks a typed name before passing it on. Setup has to
 * supply the login page first, because that page both shows refusals and creates the account;
 * until then the create button only plays its click.
 */
#include "menus/register_screen.h"

#include "menus/login_page_controller.h"
#include "platform/engine/utf8.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

// Entries are ASCII, so lower-casing ASCII is all a match can need.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    // Bytes outside A to Z stay as they are, so multi-byte UTF-8 characters are left whole.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void RegisterScreen::Setup(LoginPageController& loginPage) { _loginPageController = MakeHandle(loginPage); }

void RegisterScreen::OpenScreen() {
  // Chosen before the screen is shown, so a reopened screen doesn't appear on the tab it was left
  // on. On the first opening the current tab is None, so the switch isn't skipped.
  SwitchTabs(RegisterTab::Register);
  gameObject().SetActive(true);
}

void RegisterScreen::CloseScreen() {
  gameObject().SetActive(false);
  if (auto* input = nameInput.Get()) input->SetText("");
}

bool RegisterScreen::IsOpen() const { return gameObject().IsActive(); }

void RegisterScreen::SwitchTabs(RegisterTab tab) {
  if (tab == _currenTab) return;
  _currenTab = tab;
  if (auto* button = registerTab.Get()) button->UpdateTab(tab == RegisterTab::Register);
  if (auto* button = loginTab.Get()) button->UpdateTab(tab == RegisterTab::Login);
  if (auto* area = registerArea.Get()) area->SetActive(tab == RegisterTab::Register);
  if (auto* area = loginArea.Get()) area->SetActive(tab == RegisterTab::Login);
}

void RegisterScreen::CreatePlayerButton() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  auto* input = nameInput.Get();
  auto* page = _loginPageController.Get();
  if (input == nullptr || page == nullptr) return;
  const std::string name = input->Text();
  if (name.empty()) return;
  if (IsNameBad(name)) return page->DisplayError("PROFANITY NOT ALLOWED!");
  // Counted in UTF-16 units, not bytes: eight emoji of two units each make 16 and pass, nine make
  // 18 and are refused.
  if (Utf8::CountUtf16Units(name) > MaxNameUnits) return page->DisplayError("USERNAME IS TOO LONG!");
  page->CreateAccountFromLogin(name);
}

bool RegisterScreen::IsNameBad(const std::string& name) const {
  const std::string lowered = LowerAscii(name);
  for (const std::string& entry : badWords) {
    // An empty entry is found in any string and would refuse every name. Entries are compared as
    // stored, so they must be lower-case to match.
    if (!entry.empty() && lowered.find(entry) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zr
