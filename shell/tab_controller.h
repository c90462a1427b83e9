#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace zr {

// A sprite as an image shows it: its name and the tint it is drawn with.
struct SpriteLook {
  std::string sprite;
  Color color;
};

// An HTML-style colour, "#RRGGBB" or "#RRGGBBAA" (either case); nullopt for
// any other text.
std::optional<Color> ParseHtmlColor(std::string_view text);

// A tab button that shows itself active or inactive: its image takes the
// active or inactive sprite, and its label the open or closed text colour.
class TabController : public Component {
 public:
  Handle<Image> tabImage;
  SpriteLook activeSprite;
  SpriteLook inactiveSprite;
  Handle<TextLabel> tabText;
  std::string tabOpenTextColor = "#FFFFFF";
  std::string tabClosedTextColor = "#C8C8C8";

  // Plays "ui_click" (every call, so a switch that updates two tabs clicks
  // twice), then shows the active or inactive look. A colour text that does
  // not parse leaves the label's colour as it was.
  void UpdateTab(bool isActive);
  bool IsShownActive() const { return _shownActive; }

 private:
  bool _shownActive = false;
};

}  // namespace zr
