#include "records/guess_distribution.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "common/generic_utility.h"
#include "common/number_format.h"

namespace zr {

namespace {

constexpr Vec2 ColumnSize{120, 700};
constexpr float BarWidth = 100;
constexpr float BarBottom = 290;  // from the column's centre, above the caption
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

Template<GuessDistribution> GuessDistributionTemplate(int guessCount) {
  return [guessCount](GameObject& parent) -> GuessDistribution& {
    Engine& engine = parent.engine();
    GameObject& column = engine.CreateObject("Guess" + std::to_string(guessCount), &parent);
    column.rectTransform().SetSize(ColumnSize);
    auto& distribution = column.AddComponent<GuessDistribution>();

    GameObject& bar = engine.CreateObject("bar", &column);
    bar.rectTransform().SetSize({BarWidth, distribution.zeroSize});
    bar.rectTransform().SetPosition({0, BarBottom - distribution.zeroSize / 2});
    distribution.image = MakeHandle(bar.AddComponent<Image>("bar", GuessDistribution::BarColor));

    // The count sits in the bar's bottom end, which every bar keeps (zeroSize
    // tall), so it stays on the bar however the bar grows.
    GameObject& count = engine.CreateObject("count", &column);
    count.rectTransform().SetSize({BarWidth, distribution.zeroSize});
    count.rectTransform().SetPosition(bar.rectTransform().Position());
    distribution.countLabel = MakeHandle(count.AddComponent<TextLabel>("0", 40, GuessDistribution::CountColor));

    GameObject& caption = engine.CreateObject("guessCount", &column);
    caption.rectTransform().SetSize({BarWidth, 50});
    caption.rectTransform().SetPosition({0, BarBottom + 35});
    caption.AddComponent<TextLabel>(std::to_string(guessCount), 40, CaptionColor);
    return distribution;
  };
}

}  // namespace zr
