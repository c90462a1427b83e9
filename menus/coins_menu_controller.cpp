/*
 * Builds the coins menu and runs it from opening to payment. OpenMenu refreshes the marks and the
 * advert count before the sheet is shown; WatchAdButton hands CoinAdUtility a callback, and that
 * callback leads to PayAdvert, which refreshes the count again and gives the coins. The _open flag
 * separates an open menu from one that is already closing.
 */
#include "menus/coins_menu_controller.h"

#include <string>

#include "accounts/account_utility.h"
#include "common/layout/layout.h"
#include "menus/sliding_menu.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "shell/particle_utility.h"
#include "shop/coin_ad_utility.h"

namespace zr {

namespace {

void PlaySound(const char* key) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX(key, 0);
}

}  // namespace

void CoinsMenuController::OpenMenu() {
  PlaySound("ui_click");
  Setup();
  _open = true;
  // The trigger first: a closing slide still playing ends (and hides the
  // menu) before it is shown again.
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  gameObject().SetActive(true);
}

void CoinsMenuController::CloseMenu() {
  // A second close, such as another tap during the slide, would otherwise repeat the sound and the
  // trigger.
  if (!_open) return;
  _open = false;
  PlaySound("ui_click");
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

void CoinsMenuController::Setup() {
  auto* coinsMark = coinsExclaimation.Get();
  auto* adsMark = adsExclaimation.Get();
  // Read before the coins mark is hidden, since the answer decides whether the advert mark shows.
  // If the coins mark is inactive at a later opening, the advert mark is switched off too.
  const bool moveMark = coinsMark != nullptr && coinsMark->IsExclaimationPointActive();
  if (moveMark) coinsMark->ManualOverrideShow(false);
  if (adsMark != nullptr) adsMark->ManualOverrideShow(moveMark);
  UpdateRemainingAdWatchesSection();
}

void CoinsMenuController::UpdateRemainingAdWatchesSection() {
  // A missing CoinAdUtility counts as 0 adverts left, which also disables the button.
  const int left = CoinAdUtility::Instance != nullptr ? CoinAdUtility::Instance->GetHowManyRemainingCoinAdsLeft() : 0;
  if (auto* button = adButton.Get(); button != nullptr && left <= 0) button->SetInteractable(false);
  if (auto* label = remainingAdWatchesLabel.Get()) label->SetText(std::to_string(left));
}

void CoinsMenuController::WatchAdButton() {
  if (auto* adsMark = adsExclaimation.Get()) adsMark->ManualOverrideShow(false);
  PlaySound("ui_click");
  if (CoinAdUtility::Instance == nullptr) return;
  // The reward arrives later, so the callback holds a handle in case the menu is destroyed while
  // the advert plays.
  CoinAdUtility::Instance->SetupAdAndPlay([self = MakeHandle(*this)] {
    if (auto* menu = self.Get()) menu->PayAdvert();
  });
}

void CoinsMenuController::PayAdvert() {
  // Brings the count up to date first; after the last advert this disables the button, which still
  // serves below as the place where the coin particles appear.
  UpdateRemainingAdWatchesSection();
  if (auto* button = adButton.Get(); button != nullptr && ParticleUtility::Instance != nullptr) {
    ParticleUtility::Instance->SpawnGenericCoinParticlesAtLocation(button->rectTransform().WorldPosition());
  }
  PlaySound("coin_explosion");
  if (AccountUtility::Instance != nullptr) AccountUtility::Instance->GiveCoins(CoinsPerAdvert);
  if (auto* header = infoContainer.Get()) header->UpdateCoins(1);
}

namespace {

using namespace ui;

// Below the header, where every sub-screen starts.
constexpr float kSheetTop = 180;
constexpr float kColumnWidth = 880;

GameObject& AddSheet(GameObject& root) {
  root.AddComponent<Image>("", Palette::Backdrop);
  GameObject& page = AddPage(root, "page");
  // The band colour with its alpha forced to 255, so the sheet is fully opaque.
  constexpr Color kSheet{Palette::Band.r, Palette::Band.g, Palette::Band.b, 255};
  return AddImage(page, "sheet", "panel", kSheet, {1000, 0}, Pin::Fill({kSheetTop, 40, 40, 40})).gameObject();
}

void AddOffer(GameObject& sheet) {
  const Color text = Palette::OnDark;
  GameObject& offer = AddColumn(sheet, "offer", kColumnWidth, 40, Pin::Top(180));
  AddLabel(offer, "title", "COINS", TextStyles::Title.In(text), {kColumnWidth, 120});
  // The picture is decoration and must not catch taps.
  AddImage(offer, "coin", "coin", Palette::Coin, {260, 260}).SetRaycastTarget(false);
  // Built from the constant that PayAdvert pays, so the offer and the payment cannot drift apart;
  // at 25 it reads "EARN 25 COINS".
  AddLabel(offer, "offerText", "WATCH AN ADVERT, EARN " + std::to_string(CoinsMenuController::CoinsPerAdvert) +
           " COINS", TextStyles::Body.In(text), {kColumnWidth, 80});
}

TextLabel& AddRemaining(GameObject& sheet) {
  const Color text = Palette::OnDark;
  GameObject& row = AddColumn(sheet, "remaining", kColumnWidth, 0, Pin::Bottom(330));
  AddLabel(row, "caption", "ADVERTS LEFT TODAY", TextStyles::Caption.In(text), {kColumnWidth, 50});
  // "0" is only a placeholder until Setup writes the real count at the first opening.
  return AddLabel(row, "remainingAdWatchesLabel", "0", TextStyles::Figure.In(text), {kColumnWidth, 100});
}

}  // namespace

// Sets each reference that lies inside the menu. infoContainer and coinsExclaimation are left for
// the caller to set; while they are empty, no mark is moved and no header is updated.
Template<CoinsMenuController> CoinsMenuTemplate() {
  return [](GameObject& parent) -> CoinsMenuController& {
    GameObject& root = AddLayer(parent, "CoinsMenu");
    GameObject& sheet = AddSheet(root);
    auto& menu = root.AddComponent<CoinsMenuController>();
    auto self = MakeHandle(menu);
    Button& back = GoesBack(AddButton(sheet, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120},
                                      Pin::TopLeft({20, 20})));
    back.onClick.AddListener([self] {
      if (auto* shown = self.Get()) shown->CloseMenu();
    });
    AddOffer(sheet);
    menu.remainingAdWatchesLabel = MakeHandle(AddRemaining(sheet));
    Button& advert = AddButton(sheet, "adButton", "WATCH AN ADVERT", ButtonStyle{Palette::Advert, TextStyles::Action.In(Palette::Ink)}, {720, 160},
                               Pin::Bottom(120));
    advert.onClick.AddListener([self] {
      if (auto* shown = self.Get()) shown->WatchAdButton();
    });
    auto& adsMark = advert.gameObject().AddComponent<ExclamationPointUtility>();
    // The badge is a child of the advert button, so it moves and hides with it.
    adsMark.exclaimationPoint = MakeHandle(AddExclamationBadge(advert.gameObject()));
    menu.adButton = MakeHandle(advert);
    menu.adsExclaimation = MakeHandle(adsMark);
    menu.anim = MakeHandle(AddSlideTriggers(root));
    // Starts hidden, matching _open being false, until OpenMenu activates it.
    root.SetActive(false);
    return menu;
  };
}

}  // namespace zr
