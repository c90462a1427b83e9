#include "records/guess_distribution.h"

#include <algorithm>
#include <string>

#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "common/generic_utility.h"
#include "common/number_format.h"

namespace zr {

namespace {

constexpr Vec2 RowSize{840, 90};
constexpr float CaptionWidth = 50;
constexpr float BarLeft = 70;  // from the row's left edge, past the caption
constexpr float BarThickness = 70;

// A share outside 0..1 (or not a number) would push the bar out of its row.
float ClampedShare(float percent) {
  if (!(percent > 0)) return 0;
  return std::min(percent, 1.0f);
}

}  // namespace

void GuessDistribution::Setup(float percent, std::int32_t count, bool current) {
  if (Image* bar = image.Get()) {
    RectTransform& rect = bar->rectTransform();
    rect.SetSize({zeroSize + (fullSize - zeroSize) * ClampedShare(percent), rect.Size().y});
    bar->SetColor(current ? HighlightBarColor : BarColor);
  }
  if (TextLabel* label = countLabel.Get()) {
    label->SetColor(current ? HighlightCountColor : CountColor);
    label->SetText(FormatN0(count, ScreenDigitGrouping()));
  }
}

void SetupGuessBars(const std::vector<Handle<GuessDistribution>>& bars, const std::array<float, 6>& tries,
                    const std::array<std::int32_t, 6>& correctAmount, bool isCorrect, std::int32_t currentGuess) {
  for (std::size_t i = 0; i < bars.size() && i < tries.size(); ++i) {
    GuessDistribution* bar = bars[i].Get();
    if (bar == nullptr) continue;
    const bool current = isCorrect && currentGuess == static_cast<std::int32_t>(i) + 1;
    bar->Setup(tries[i], correctAmount[i], current);
  }
}

Template<GuessDistribution> GuessDistributionTemplate(int guessCount) {
  return [guessCount](GameObject& parent) -> GuessDistribution& {
    GameObject& row = ui::AddBox(parent, "Guess" + std::to_string(guessCount), RowSize);
    auto& distribution = row.AddComponent<GuessDistribution>();
    ui::AddLabel(row, "guessCount", std::to_string(guessCount), ui::TextStyles::Label, {CaptionWidth, RowSize.y},
                 ui::Pin::Left(0));
    // Pinned by its left end, so a longer bar reaches further right.
    Image& bar = ui::AddImage(row, "bar", "bar", GuessDistribution::BarColor, {distribution.zeroSize, BarThickness},
                              ui::Pin::Left(BarLeft));
    distribution.image = MakeHandle(bar);
    // The count rides in the bar's far end, which every bar keeps (zeroSize long).
    distribution.countLabel =
        MakeHandle(ui::AddLabel(bar.gameObject(), "count", "0", ui::TextStyles::Label.In(GuessDistribution::CountColor),
                                {distribution.zeroSize, BarThickness}, ui::Pin::Right(0)));
    return distribution;
  };
}

}  // namespace zr
