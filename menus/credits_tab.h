#pragma once

#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/web_links.h"

namespace zr {

// The settings menu's credits: the privacy policy and the terms, opened in
// the device's browser.
class CreditsTab : public Component {
 public:
  CreditsTab(WebLinks& links, std::string privacyPolicyLink, std::string termsLink)
      : _links(links), _privacyPolicyLink(std::move(privacyPolicyLink)), _termsLink(std::move(termsLink)) {}

  void OnPrivacyButton() { _links.Open(_privacyPolicyLink); }
  void OnTermsButton() { _links.Open(_termsLink); }

 private:
  WebLinks& _links;
  std::string _privacyPolicyLink;
  std::string _termsLink;
};

}  // namespace zr
