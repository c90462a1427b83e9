#pragma once

#include <string>

#include "platform/web_links.h"

namespace zr {

// Opens http and https addresses in the desktop's browser (SDL_OpenURL).
class SdlWebLinks final : public WebLinks {
 public:
  bool Open(const std::string& url) override;

  // http:// or https:// (any case) followed by a host, and no control
  // characters or spaces that a launcher could misread.
  static bool IsWebAddress(const std::string& url);
};

}  // namespace zr
