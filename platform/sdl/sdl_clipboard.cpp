/*
 * Passes text to and from the desktop clipboard: a failed write is only logged, and a null read
 * becomes an empty string.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/log.h"

namespace zr {

void SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) Log(std::string("Clipboard not set: ") + SDL_GetError());
}

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  std::string copy = text != nullptr ? text : "";
  SDL_free(text);
  return copy;
}

}  // namespace zr
