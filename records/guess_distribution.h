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
// player solved a word in one given number of guesses. The popup stacks six
// of them, 1 guess at the top to 6 at the bottom.
//
// The bar grows rightward from a fixed left edge: Setup changes its length
// only (the bar is pinned by its left end), never its thickness.
class GuessDistribution : public Component {
 public:
  static constexpr Color HighlightBarColor{243, 211, 77, 255};
  static constexpr Color BarColor{14, 102, 145, 255};
  static constexpr Color HighlightCountColor{14, 102, 145, 255};
  static constexpr Color CountColor{255, 255, 255, 255};

  Handle<Image> image;
  Handle<TextLabel> countLabel;
  float fullSize = 720;  // length of the fullest bucket's bar
  float zeroSize = 70;   // length of an empty bucket's bar, room for its count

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

// A row for `guessCount` guesses: the caption `guessCount` on the left, then
// the bar starting at one left edge, its count inside the bar's far end. The
// row is 840 x 90 canvas units.
Template<GuessDistribution> GuessDistributionTemplate(int guessCount);

}  // namespace zr
