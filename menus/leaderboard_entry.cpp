/*
 * Builds the leaderboard row and fills it with one player's data. The template creates the labels
 * and images and stores handles to them in the component; SetupEntry later writes through those
 * handles and skips a part that is missing. The same row can be filled again, as the player's own
 * row is.
 */
#include "menus/leaderboard_entry.h"

#include "common/generic_utility.h"
#include "common/layout/layout.h"
#include "common/number_format.h"
#include "shop/theme_utility.h"

namespace zr {

namespace {

constexpr Vec2 kRowSize{940, 110};
constexpr Color kIconTint{255, 255, 255, 255};

void Paint(const Handle<TextLabel>& label, Color color) {
  if (TextLabel* shown = label.Get()) shown->SetColor(color);
}

void SetText(const Handle<TextLabel>& label, std::string text) {
  if (TextLabel* shown = label.Get()) shown->SetText(std::move(text));
}

}  // namespace

void LeaderboardEntry::SetupEntry(std::int32_t position, const std::string& name, std::int32_t data,
                                  std::int32_t themeID, bool isPlayer) {
  SetText(positionLabel, FormatN0(position, ScreenDigitGrouping()));
  SetText(displayNameLabel, name);
  SetText(dataLabel, FormatN0(data, ScreenDigitGrouping()));
  if (Image* background = entryImage.Get()) {
    // Sprite and colour are set in both cases, so a row filled again as an ordinary one loses the
    // player's look.
    const SpriteLook& look = isPlayer ? yourEntrySprite : normalEntrySprite;
    background->SetSprite(look.sprite);
    background->SetColor(look.color);
  }
  const Color text = isPlayer ? PlayerTextColor : TextColor;
  Paint(positionLabel, text);
  Paint(displayNameLabel, text);
  Paint(dataLabel, text);
  // This has to stay the last part of the method, since the returns from here on skip whatever
  // follows. A theme of 0 keeps the icon the row already has.
  if (themeID < 1 || ThemeUtility::Instance == nullptr) return;
  const Theme* theme = ThemeUtility::Instance->GetThemeByID(themeID);
  Image* icon = iconImage.Get();
  if (theme == nullptr || icon == nullptr) return;
  icon->SetSprite(theme->icon);
  // The template tints its disc with Palette::Inactive; white replaces that tint so the theme icon
  // appears in its own colours.
  icon->SetColor(kIconTint);
}

Template<LeaderboardEntry> LeaderboardEntryTemplate() {
  return [](GameObject& parent) -> LeaderboardEntry& {
    using namespace ui;
    Image& background = AddImage(parent, "LeaderboardEntry", "row", Palette::Row, kRowSize);
    // The row does not take touches itself, which leaves them to what lies behind it.
    background.SetRaycastTarget(false);
    GameObject& row = background.gameObject();
    auto& entry = row.AddComponent<LeaderboardEntry>();
    entry.entryImage = MakeHandle(background);
    entry.normalEntrySprite = {"row", Palette::Row};
    entry.yourEntrySprite = {"row", Palette::OwnRow};
    // Across the 940 units of the row, the position takes 20 to 140, the icon 160 to 240, the name
    // 270 to 750 and the data 750 to 910, so widening one column means moving its neighbours.
    const TextStyle text = TextStyles::Body.In(Palette::OnDark);
    entry.positionLabel = MakeHandle(AddLabel(row, "position", "", text, {120, 90}, Pin::Left(20)));
    Image& icon = AddImage(row, "icon", "badge", Palette::Inactive, {80, 80}, Pin::Left(160));
    icon.SetRaycastTarget(false);
    entry.iconImage = MakeHandle(icon);
    TextLabel& name = AddLabel(row, "displayName", "", text.Aligned(TextAlignment::Left), {480, 90}, Pin::Left(270));
    entry.displayNameLabel = MakeHandle(name);
    entry.dataLabel = MakeHandle(AddLabel(row, "data", "", text.Aligned(TextAlignment::Right), {160, 90},
                                          Pin::Right(30)));
    return entry;
  };
}

}  // namespace zr
