#include "shell/info_container.h"

#include <cmath>

#include "accounts/account_utility.h"
#include "accounts/pending_writes_utility.h"
#include "common/layout/widgets.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "common/generic_utility.h"
#include "common/number_format.h"

namespace zr {

namespace {

constexpr int CountSteps = 25;
constexpr double StepSeconds = 0.015;
// Amber on the header's band: a warning that reads at a glance (contrast
// near 8:1) without looking like an error.
constexpr ui::TextStyle kUnsavedText = ui::TextStyles::Caption.In(ui::Palette::Highlight);

void PlaySound(const char* key) {
  if (AudioUtility::Instance) AudioUtility::Instance->PlaySFX(key, 0);
}

}  // namespace

void InfoContainer::Setup() {
  if (!AccountUtility::Instance) return;
  if (auto* name = nameText.Get()) name->SetText(AccountUtility::Instance->GetDisplayName());
  ShowCoins(AccountUtility::Instance->GetCoins());
}

void InfoContainer::Show() {
  Setup();
  gameObject().SetActive(true);
}

void InfoContainer::Hide() { gameObject().SetActive(false); }

void InfoContainer::Update() {
  GameObject* mark = unsavedMark.Get();
  if (mark == nullptr) return;
  const PendingWritesUtility* writes = PendingWritesUtility::Instance;
  const char* text = nullptr;
  if (writes != nullptr && writes->HasUnsavedProgress()) {
    text = writes->FailedCommits() > 0 ? kRetrying : kCannotSave;
  } else if (writes != nullptr && writes->WaitingForServer() > 0) {
    text = kUnsynced;
  }
  if (text != nullptr) {
    if (TextLabel* label = unsavedText.Get(); label != nullptr && label->Text() != text) label->SetText(text);
  }
  mark->SetActive(text != nullptr);
}

void InfoContainer::UpdateCoins(float delay) {
  if (!AccountUtility::Instance) return;
  std::int64_t target = AccountUtility::Instance->GetCoins();
  auto* label = coinsText.Get();
  std::int64_t current = label ? ParseN0(label->Text(), ScreenDigitGrouping()).value_or(target) : target;
  StartSequence(TickDownCoins(current, target, delay));
}

Task InfoContainer::TickDownCoins(std::int64_t current, std::int64_t target, float delay) {
  auto f = static_cast<float>(current);
  bool isSubtract = current - target > 0;
  auto step = static_cast<float>(current - target) / CountSteps;
  co_await Wait(static_cast<double>(static_cast<std::int64_t>(delay * 1000)) / 1000.0);
  PlaySound(isSubtract ? "remove_coins" : "add_coins");
  bool done = false;
  // Float steps can stall short of a large balance (2e7 - 0.04 is 2e7 in a
  // float), so the count never takes more than the one extra step rounding
  // may need; the last write below lands on the balance either way.
  for (int steps = 0; steps <= CountSteps && !done; ++steps) {
    co_await Wait(StepSeconds);
    f -= step;
    auto shown = static_cast<std::int64_t>(std::lround(f));
    done = isSubtract ? f <= static_cast<float>(target) : f >= static_cast<float>(target);
    ShowCoins(shown);
  }
  ShowCoins(target);
}

void InfoContainer::ShowCoins(std::int64_t coins) {
  if (auto* label = coinsText.Get()) label->SetText(FormatN0(coins, ScreenDigitGrouping()));
}

Template<InfoContainer> InfoContainerTemplate() {
  return [](GameObject& parent) -> InfoContainer& {
    const ui::TextStyle text = ui::TextStyles::Action;
    GameObject& root = ui::AddImage(parent, "InfoContainer", "panel", ui::Palette::Band, {1040, 140}, ui::Pin::Top(10))
                           .gameObject();
    TextLabel& name =
        ui::AddLabel(root, "nameText", "", text.Aligned(TextAlignment::Left), {480, 100}, ui::Pin::Left(20));
    // A seven-digit balance keeps a gap of 20 from the coin.
    ui::AddImage(root, "coinIcon", "coin", ui::Palette::Coin, {90, 90}, ui::Pin::Centre({120, 0}));
    TextLabel& coins =
        ui::AddLabel(root, "coinsText", "0", text.Aligned(TextAlignment::Right), {300, 100}, ui::Pin::Right(30));
    // Under the band's left end, 20 points below it; hidden until needed.
    GameObject& mark =
        ui::AddImage(root, "unsavedMark", "panel", ui::Palette::Band, {560, 56}, ui::Pin::TopLeft({0, 160}))
            .gameObject();
    TextLabel& markText = ui::AddLabel(mark, "label", InfoContainer::kRetrying, kUnsavedText, {520, 48});
    mark.SetActive(false);
    auto& container = root.AddComponent<InfoContainer>();
    container.nameText = MakeHandle(name);
    container.coinsText = MakeHandle(coins);
    container.unsavedMark = mark.handle();
    container.unsavedText = MakeHandle(markText);
    return container;
  };
}

}  // namespace zr
