/*
 * Sorts each SDL event into a pointer, scroll, text or key call, keeping little between events:
 * the finger or button that holds the pointer, and the last mouse position. A press claims the
 * pointer and the matching release frees it, so mouse and finger never hold it together. Key
 * presses go through HandleKey, which sends them to the selected field or to the key hub. Mouse
 * and touch positions are both turned into drawable pixels before they are passed on.
 */
#include "platform/sdl/sdl_input.h"

#include <string>

#include "platform/engine/event_system.h"
#include "platform/engine/key_input.h"

namespace zr {

Vec2 SdlInput::EventScreenFromWindow(Vec2 window, const InputGeometry& geometry) {
  // The canvas covers the drawable from its corner: drawable pixels are the event system's pixels.
  return WindowToDrawable(window, geometry.windowWidth, geometry.windowHeight, geometry.view.drawableWidth,
                          geometry.view.drawableHeight);
}

// SDL gives touch positions as fractions of the window, so they scale straight to the drawable: x
// 0.25 on a drawable 1080 wide lands at 270.
Vec2 SdlInput::EventScreenFromTouch(float x, float y, const InputGeometry& geometry) {
  return {x * static_cast<float>(geometry.view.drawableWidth), y * static_cast<float>(geometry.view.drawableHeight)};
}

bool SdlInput::Handle(const SDL_Event& event, const InputGeometry& geometry) {
  switch (event.type) {
    case SDL_QUIT: return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _finger) break;
      _mouseDown = true;
      _lastPointer = EventScreenFromWindow({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, geometry);
      _events.PointerPressed(_lastPointer);
      break;
    case SDL_MOUSEMOTION:
      // The position is kept even with no button held, because a wheel event is sent at the last
      // mouse position.
      _lastPointer = EventScreenFromWindow({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, geometry);
      if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) _events.PointerMoved(_lastPointer);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press that was passed on, so a click ignored during a touch
      // gets no stray release.
      if (!_mouseDown || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      _mouseDown = false;
      _events.PointerReleased(
          EventScreenFromWindow({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, geometry));
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Only the horizontal direction is flipped: a wheel event of (1, 2) is sent on as (-1, 2).
      _events.PointerScrolled(_lastPointer, {-static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
      break;
    case SDL_FINGERDOWN:
      if (_finger || _mouseDown) break;
      _finger = event.tfinger.fingerId;
      _events.PointerPressed(EventScreenFromTouch(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_FINGERMOTION:
      // An empty _finger equals no id, so motion from a second finger, or with no touch tracked,
      // is dropped.
      if (_finger == event.tfinger.fingerId) _events.PointerMoved(EventScreenFromTouch(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_FINGERUP:
      if (_finger != event.tfinger.fingerId) break;
      // A second finger already resting on the screen does not take over; the next touch needs a
      // new finger-down event.
      _finger.reset();
      _events.PointerReleased(EventScreenFromTouch(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_TEXTINPUT:
      // With no field selected typed text is dropped, since letters then reach the key hub through
      // HandleKey.
      if (_events.Selected() != nullptr) _events.TextEntered(event.text.text);
      break;
    case SDL_KEYDOWN: HandleKey(event.key); break;
    default: break;
  }
  return false;
}

std::optional<EditKey> SdlInput::FieldEditKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Submit;
    default: return std::nullopt;
  }
}

void SdlInput::HandleFieldKey(const SDL_KeyboardEvent& key) {
  // Letters for a field arrive as text input, in the layout's own case.
  const std::optional<EditKey> edit = FieldEditKey(key.keysym.sym);
  // Held editing and caret keys repeat; a held Enter submits once.
  if (edit && (key.repeat == 0 || *edit != EditKey::Submit)) _events.EditKeyPressed(*edit);
  const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  if (command && key.keysym.sym == SDLK_v && key.repeat == 0) PasteInto();
}

void SdlInput::PasteInto() {
  if (SDL_HasClipboardText() != SDL_TRUE) return;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return;
  // One line: a pasted line break would end up inside a one-line field.
  std::string line(text);
  SDL_free(text);
  // Without a line break find_first_of gives npos and the whole text stays; "ab\r\ncd" becomes
  // "ab".
  line = line.substr(0, line.find_first_of("\r\n"));
  _events.TextEntered(line);
}

// Home and End are also in FieldEditKey; HandleKey asks this table only when no field is selected,
// so each press has one meaning.
std::optional<KeyKind> SdlInput::NavigationKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_TAB: return KeyKind::Tab;
    case SDLK_SPACE: return KeyKind::Space;
    case SDLK_UP: return KeyKind::Up;
    case SDLK_DOWN: return KeyKind::Down;
    case SDLK_PAGEUP: return KeyKind::PageUp;
    case SDLK_PAGEDOWN: return KeyKind::PageDown;
    case SDLK_HOME: return KeyKind::Home;
    case SDLK_END: return KeyKind::End;
    default: return std::nullopt;
  }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
  SDL_Keycode code = key.keysym.sym;
  bool submit = code == SDLK_RETURN || code == SDLK_KP_ENTER;
  bool erase = code == SDLK_BACKSPACE;
  const bool escape = code == SDLK_ESCAPE || code == SDLK_AC_BACK;
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  if (_events.Selected() != nullptr) {
    // Escape leaves the field; the next one goes back.
    if (escape) return _events.SetSelected(nullptr);
    // Tab leaves it too, for the next button.
    if (code != SDLK_TAB) return HandleFieldKey(key);
    // Tab falls through from here, so the same press that leaves the field is also published as
    // navigation, with Shift.
    _events.SetSelected(nullptr);
  }
  // A held Space fails the test below, then stops at the repeat check after it, so it publishes
  // nothing.
  const std::optional<KeyKind> navigation = NavigationKey(code);
  // Moving and scrolling repeat while held; Space presses once.
  if (navigation && (key.repeat == 0 || *navigation != KeyKind::Space)) {
    _keys.Publish({*navigation, 0, shift});
    return;
  }
  // A held key repeats only for erasing; a held letter or Enter counts once.
  if (key.repeat != 0 && !erase) return;
  if (escape) {
    _keys.Publish({KeyKind::Escape, 0});
  } else if (submit) {
    _keys.Publish({KeyKind::Enter, 0});
  } else if (erase) {
    _keys.Publish({KeyKind::Backspace, 0});
  } else if (code >= SDLK_a && code <= SDLK_z && (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
    // The letter keycodes are consecutive, so SDLK_c gives 'A' + 2, or 'C', whatever Shift says.
    // Ctrl, Alt and GUI combinations are left out so that shortcuts do not count as letters.
    _keys.Publish({KeyKind::Letter, static_cast<char>('A' + (code - SDLK_a))});
  }
}

}  // namespace zr
