/*
 * Switches a tab between its two looks and reads the label colours from text. UpdateTab picks
 * sprite, tint and colour text from the same flag, and skips an image or label whose handle is
 * empty.
 */
#include "shell/tab_controller.h"

#include <cstdint>

#include "shell/audio_utility.h"

namespace zr {

namespace {

// Each digit shifts the earlier ones up by 16: "C8" gives 12, then 12 * 16 + 8 = 200. Two digits
// at most fit the byte.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  std::uint8_t value = 0;
  for (char c : two) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = static_cast<std::uint8_t>(value * 16 + digit);
  }
  return value;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text.front() != '#') return std::nullopt;
  // Alpha starts opaque, for the six-digit form that does not supply it.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // Seven characters give three passes and nine give four, so `bytes` is never overrun.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    auto byte = HexByte(text.substr(1 + i * 2, 2));
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

void TabController::UpdateTab(bool isActive) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  _shownActive = isActive;
  const SpriteLook& look = isActive ? activeSprite : inactiveSprite;
  if (auto* image = tabImage.Get()) {
    image->SetSprite(look.sprite);
    image->SetColor(look.color);
  }
  const auto color = ParseHtmlColor(isActive ? tabOpenTextColor : tabClosedTextColor);
  if (auto* label = tabText.Get(); label != nullptr && color) label->SetColor(*color);
}

}  // namespace zr
