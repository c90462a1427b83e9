#include "records/guess_distribution.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "common/generic_utility.h"
#include "common/number_format.h"

namespace zr {

namespace {

constexpr float ColumnWidth = 120;
constexpr float BarWidth = 100;
// Below a full bar: the caption under the baseline, and a margin above the bar.
constexpr float BelowBar = 125;
// From the column's bottom edge up to the bars' baseline.
constexpr float BaselineHeight = 60;
constexpr Color CaptionColor{34, 40, 49, 255};

// A share outside 0..1 (or not a number) would push the bar out of its column.
float ClampedShare(float percent) {
  if (!(percent > 0)) return 0;
  return std::min(percent, 1.0f);
}

}  // namespace

void GuessDistribution::Setup(float percent, std::int32_t count, bool current) {
  if (Image* bar = image.Get()) {
    RectTransform& rect = bar->rectTransform();
    const float height = zeroSize + (fullSize - zeroSize) * ClampedShare(percent);
    const float bottom = rect.Position().y + rect.Size().y / 2;
    rect.SetSize({rect.Size().x, height});
    rect.SetPosition({rect.Position().x, bottom - height / 2});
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

Template<GuessDistribution> GuessDistributionTemplate(int guessCount, float fullSize) {
  return [guessCount, fullSize](GameObject& parent) -> GuessDistribution& {
    Engine& engine = parent.engine();
    GameObject& column = engine.CreateObject("Guess" + std::to_string(guessCount), &parent);
    const float height = fullSize + BelowBar;
    column.rectTransform().SetSize({ColumnWidth, height});
    // From the column's centre, above the caption.
    const float barBottom = height / 2 - BaselineHeight;
    auto& distribution = column.AddComponent<GuessDistribution>();
    distribution.fullSize = fullSize;

    GameObject& bar = engine.CreateObject("bar", &column);
    bar.rectTransform().SetSize({BarWidth, distribution.zeroSize});
    bar.rectTransform().SetPosition({0, barBottom - distribution.zeroSize / 2});
    distribution.image = MakeHandle(bar.AddComponent<Image>("bar", GuessDistribution::BarColor));

    // The count sits in the bar's bottom end, which every bar keeps (zeroSize
    // tall), so it stays on the bar however the bar grows.
    GameObject& count = engine.CreateObject("count", &column);
    count.rectTransform().SetSize({BarWidth, distribution.zeroSize});
    count.rectTransform().SetPosition(bar.rectTransform().Position());
    distribution.countLabel = MakeHandle(count.AddComponent<TextLabel>("0", 40, GuessDistribution::CountColor));

    GameObject& caption = engine.CreateObject("guessCount", &column);
    caption.rectTransform().SetSize({BarWidth, 50});
    caption.rectTransform().SetPosition({0, barBottom + 35});
    caption.AddComponent<TextLabel>(std::to_string(guessCount), 40, CaptionColor);
    return distribution;
  };
}

}  // namespace zr
