#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"
#include "shell/tab_controller.h"

namespace zr {

// One row of a leaderboard: position, name, best and the theme icon; also
// the player's own row under the list. The player's rows have their own
// background and blue text.
class LeaderboardEntry : public Component {
 public:
  static constexpr Color PlayerTextColor{14, 102, 145, 255};
  static constexpr Color TextColor{255, 255, 255, 255};

  Handle<TextLabel> positionLabel;
  Handle<TextLabel> displayNameLabel;
  Handle<TextLabel> dataLabel;
  Handle<Image> entryImage;
  Handle<Image> iconImage;
  SpriteLook normalEntrySprite;
  SpriteLook yourEntrySprite;

  // Position and data in the "N0" format; the player's background and text
  // colour when `isPlayer`; for a themeID of 1 or more the icon of that theme
  // (ThemeUtility::Instance's catalogue), otherwise the icon stays as it is.
  void SetupEntry(std::int32_t position, const std::string& name, std::int32_t data, std::int32_t themeID,
                  bool isPlayer);
};

// A row 940 x 110: the position at the left, the icon, the name, and the
// best at the right; a plain disc stands where no theme icon is set.
Template<LeaderboardEntry> LeaderboardEntryTemplate();

}  // namespace zr
