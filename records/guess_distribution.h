#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/object_template.h"
#include "platform/engine/text_label.h"

namespace zr {

// One bar of a round-finished popup's guess distribution: how often the
// player solved a word in one given number of guesses.
//
// The bar grows upward from a fixed bottom edge: Setup changes its height
// and moves its centre so the bottom stays where the layout put it. The
// width is never touched.
class GuessDistribution : public Component {
 public:
  static constexpr Color HighlightBarColor{243, 211, 77, 255};
  static constexpr Color BarColor{14, 102, 145, 255};
  static constexpr Color HighlightCountColor{14, 102, 145, 255};
  static constexpr Color CountColor{255, 255, 255, 255};

  Handle<Image> image;
  Handle<TextLabel> countLabel;
  float fullSize = 575;  // height of the fullest bucket's bar
  float zeroSize = 70;   // height of an empty bucket's bar, room for its count

  // `percent` is the bucket's share of the fullest bucket (0 to 1; anything
  // else is taken as the nearest end, not-a-number as 0), `count`
  // the number shown, `current` whether this round landed in this bucket
  // (painted in the highlight colours).
  void Setup(float percent, std::int32_t count, bool current);
};

// Sets up bar i (0-based) with the i-th relative length and count. Only when
// the word was found is a bar highlighted: the one for `currentGuess` guesses.
void SetupGuessBars(const std::vector<Handle<GuessDistribution>>& bars, const std::array<float, 6>& tries,
                    const std::array<std::int32_t, 6>& correctAmount, bool isCorrect, std::int32_t currentGuess);

// A column for `guessCount` guesses: the bar standing on a baseline, its count
// inside the bar's bottom end and the caption `guessCount` below it. A full
// bar is `fullSize` tall; the column is 120 wide and fullSize + 125 tall
// (120 x 700 for the popups' bars).
Template<GuessDistribution> GuessDistributionTemplate(int guessCount, float fullSize = 575);

}  // namespace zr
