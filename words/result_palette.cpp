/*
 * Turns a score into a colour from one of two palettes, and reads and watches the preference that
 * selects between them.
 */
#include "words/result_palette.h"

#include <utility>

#include "common/preference_keys.h"

namespace zr {
namespace {

// Green and yellow form the standard pair, orange and blue replace them in the colour-vision
// palette, and grey serves both.
constexpr Color kGreen{36, 255, 65, 255};
constexpr Color kYellow{242, 231, 80, 255};
constexpr Color kOrange{245, 121, 58, 255};
constexpr Color kBlue{133, 192, 249, 255};
constexpr Color kGrey{150, 150, 150, 255};

}  // namespace

std::optional<Color> ResultColor(Correctness correctness, bool colorVision) {
  switch (correctness) {
    case Correctness::Correct:
      return colorVision ? kOrange : kGreen;
    case Correctness::Exists:
      return colorVision ? kBlue : kYellow;
    case Correctness::Incorrect:
      return kGrey;
    case Correctness::None:
      break;
  }
  return std::nullopt;
}

bool IsColorVision(const Preferences& preferences) {
  return preferences.GetInt("IS_COLOR_VISION", 0) == 1;
}

Subscription ObserveColorVision(Preferences& preferences, std::function<void()> changed) {
  return preferences.ObserveChanges([changed = std::move(changed)](std::string_view key) {
    // The observer is handed the key of a changed preference, so other keys are filtered out here.
    if (key == PrefKeys::IsColorVision.name) changed();
  });
}

}  // namespace zr
