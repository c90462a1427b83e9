/*
 * Hands an address to SDL_OpenURL only after IsWebAddress has accepted it; a refusal or a failed
 * launch is logged and returned as false.
 */
#include "platform/sdl/sdl_web_links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace zr {

bool SdlWebLinks::IsWebAddress(const std::string& url) {
  std::string lower(url.size(), '\0');
  std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t rest = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  // `rest` is the host's first index, 7 or 8: a bare scheme ends there and an empty host has a
  // slash there.
  if (rest == 0 || rest == url.size() || url[rest] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool SdlWebLinks::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log("Link refused, not a web address: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log("Link " + url + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace zr
