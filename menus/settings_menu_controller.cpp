/*
 * Builds the settings menu as an object tree and then runs it: opening, closing and switching
 * between three tabs. The template makes a hidden layer, fills the controller's handles with the
 * tab buttons, their areas and the tab components, and binds the taps through handles to their
 * owners. From then on the controller works through those handles and skips one that is empty. A
 * tab tap ends in MoveToTab, which shows one area and has the settings or link tab refresh its own
 * controls. The slide, and hiding the layer once it is out of view, belong to the animator's
 * clips.
 */
#include "menus/settings_menu_controller.h"

#include "common/layout/layout.h"
#include "menus/login_scene.h"
#include "menus/sliding_menu.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "shell/button_text_color_changer.h"
#include "shell/error_popup_controller.h"

namespace zr {

// Every opening goes to the settings tab, whichever tab was showing at the last close. The switch
// comes before the slide, so the right area is in place when the layer appears. If Settings is
// still the current tab, MoveToTab returns at once and the controls are not read again.
void SettingsMenuController::OpenWithButton() {
  MoveToTab(SettingsMenuTabs::Settings);
  _open = true;
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  gameObject().SetActive(true);
}

// Does nothing unless the menu is open, so a second tap during the slide out neither clicks nor
// starts the slide again. The object stays active here because the close clip deactivates it at
// its end, 0.3 seconds later; hiding it now would cut the slide short.
void SettingsMenuController::HideWithButton() {
  if (!_open) return;
  _open = false;
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

void SettingsMenuController::MoveToTab(SettingsMenuTabs tab) {
  // Tapping the current tab does no work, so SwitchToTab and SetupButtons run only on a change of
  // tab.
  if (tab == _currentTab) return;
  _currentTab = tab;
  // Each button and area gets the result of its own comparison, so one of the three is on and the
  // others are off: for Sync the three calls get false, true, false.
  if (auto* button = settingsTab.Get()) button->UpdateTab(tab == SettingsMenuTabs::Settings);
  if (auto* button = syncTab.Get()) button->UpdateTab(tab == SettingsMenuTabs::Sync);
  if (auto* button = creditsTab.Get()) button->UpdateTab(tab == SettingsMenuTabs::Credits);
  if (auto* area = settingsTabArea.Get()) area->SetActive(tab == SettingsMenuTabs::Settings);
  if (auto* area = syncTabArea.Get()) area->SetActive(tab == SettingsMenuTabs::Sync);
  if (auto* area = creditsTabArea.Get()) area->SetActive(tab == SettingsMenuTabs::Credits);
  // These two tabs mirror state kept elsewhere (preferences and volumes, or the account's links),
  // so they read it again on being shown. The credits get no refresh.
  if (tab == SettingsMenuTabs::Settings) {
    if (auto* settings = settingsTabController.Get()) settings->SwitchToTab();
  } else if (tab == SettingsMenuTabs::Sync) {
    if (auto* sync = syncTabController.Get()) sync->SetupButtons();
  }
}

namespace {

using namespace ui;

constexpr float kSheetTop = 180;
constexpr float kWidth = 880;
// Three tabs of 280 with two gaps of 20 make 840 + 40 = 880, the same as kWidth, so the row lines
// up with the areas below it.
constexpr Vec2 kTab{280, 120};
const TextStyle kOnSheet = TextStyles::Body.In(Palette::OnDark);

GameObject& AddSheet(GameObject& root) {
  root.AddComponent<Image>("", Palette::Backdrop);
  GameObject& page = AddPage(root, "page");
  // Takes the band's colour but forces alpha to 255, so the backdrop does not show through the
  // sheet.
  constexpr Color kSheet{Palette::Band.r, Palette::Band.g, Palette::Band.b, 255};
  return AddImage(page, "sheet", "panel", kSheet, {1000, 0}, Pin::Fill({kSheetTop, 40, 40, 40})).gameObject();
}

// Captures a handle and resolves it at each tap, so a button that outlives its owner does nothing.
// Owner is deduced from both the handle and the method, so the two must name the same class.
template <typename Owner>
void OnTap(Button& button, Handle<Owner> owner, void (Owner::*action)()) {
  button.onClick.AddListener([owner, action] {
    if (auto* shown = owner.Get()) (shown->*action)();
  });
}

// Turns an ordinary button into a tab by giving its own image and caption to a TabController. No
// active or inactive look is applied here; the UpdateTab calls in the first MoveToTab do that.
TabController& AddTab(GameObject& tabs, std::string name, std::string caption) {
  Button& button = AddButton(tabs, std::move(name), std::move(caption), ButtonStyles::Secondary.Small(), kTab);
  auto& tab = button.gameObject().AddComponent<TabController>();
  tab.tabImage = MakeHandle(*button.gameObject().GetComponent<Image>());
  tab.activeSprite = {"button", Palette::Secondary};
  tab.inactiveSprite = {"button", InactiveTabColor};
  tab.tabText = MakeHandle(*CaptionOf(button));
  return tab;
}

Slider& AddVolume(GameObject& column, std::string name, std::string caption) {
  // The caption's name must be formed before `name` is moved from below: "bgmSlider" gives
  // "bgmSliderCaption" here and then names the box itself.
  AddLabel(column, name + "Caption", std::move(caption), kOnSheet.Aligned(TextAlignment::Left), {kWidth, 70});
  GameObject& box = AddImage(column, std::move(name), "panel", InactiveTabColor, {kWidth, 100}).gameObject();
  return box.AddComponent<Slider>();
}

// Adds the component first so that the listeners can hold its handle, then fills its handles as
// the controls are made. The controls get no values here; SwitchToTab sets them at the first
// opening.
SettingsTab& AddSettingsArea(GameObject& sheet, Preferences& preferences) {
  GameObject& area = AddColumn(sheet, "settingsTabArea", kWidth, 20, Pin::Top(330));
  auto& tab = area.AddComponent<SettingsTab>(preferences);
  auto self = MakeHandle(tab);
  Button& toggle = AddButton(area, "colorVisionToggle", "", ButtonStyles::Secondary.Small(), {kWidth, 130});
  AddLabel(toggle.gameObject(), "caption", "COLOUR-VISION MODE", TextStyles::Label.In(Palette::OnDark), {600, 100},
           Pin::Left(30));
  Image& box = AddImage(toggle.gameObject(), "box", "panel", Palette::OnDark, {90, 90}, Pin::Right(30));
  // The box and the tick lie on top of the toggle, so both are taken out of raycasting to leave
  // the tap to the button.
  box.SetRaycastTarget(false);
  Image& tick = AddImage(box.gameObject(), "tick", "panel", Palette::Primary, {60, 60});
  tick.SetRaycastTarget(false);
  OnTap(toggle, self, &SettingsTab::TapColorVisionToggle);
  GameObject& tiles = AddRow(area, "previewTiles", 140, 40);
  tab.correctTileImage = MakeHandle(AddImage(tiles, "correctTile", "panel", Palette::OnDark, {140, 140}));
  tab.existsTileImage = MakeHandle(AddImage(tiles, "existsTile", "panel", Palette::OnDark, {140, 140}));
  // The tick's object is handed over, not its Image, because the mark is shown and hidden with
  // SetActive.
  tab.toggleImage = MakeHandle(tick.gameObject());
  AddBox(area, "gap", {kWidth, 20});
  Slider& music = AddVolume(area, "bgmSlider", "MUSIC");
  Slider& effects = AddVolume(area, "sfxSlider", "SOUND EFFECTS");
  // SettingsTab places the sliders with SetValueWithoutNotify, so its own refreshes do not come
  // back through these listeners.
  music.onValueChanged.AddListener([self](float value) {
    if (auto* shown = self.Get()) shown->ChangeBGMSlider(value);
  });
  effects.onValueChanged.AddListener([self](float value) {
    if (auto* shown = self.Get()) shown->ChangeSFXSlider(value);
  });
  tab.bgmSlider = MakeHandle(music);
  tab.sfxSlider = MakeHandle(effects);
  return tab;
}

// A provider's button: its name on the left, the account's state with it on the right.
Button& AddProviderButton(GameObject& area, std::string name, std::string caption, Handle<TextLabel>& state) {
  // The button's own caption stays empty, since two labels share its face: 30 + 520 for the name
  // and 300 + 30 for the state make 880, the full width, so they meet without overlapping.
  Button& button = AddButton(area, std::move(name), "", ButtonStyles::Secondary.Small(), {kWidth, 150});
  TextLabel& label =
      AddLabel(button.gameObject(), "caption", std::move(caption),
               TextStyles::Label.In(Palette::OnDark).Aligned(TextAlignment::Left), {520, 100}, Pin::Left(30));
  // Handed back through the reference, because the SyncTab that will hold this handle is created
  // only after the buttons.
  state = MakeHandle(AddLabel(button.gameObject(), "state", "",
                              TextStyles::Caption.In(Palette::OnDark).Aligned(TextAlignment::Right), {300, 90},
                              Pin::Right(30)));
  auto& changer = button.gameObject().AddComponent<ButtonTextColorChanger>();
  changer.buttonText = MakeHandle(label);
  // Grey on the dimmed blue would fall below the contrast floor; the
  // dimming and the state beside the name already say it cannot be tapped.
  changer.tabClosedTextColor = "#FFFFFF";
  return button;
}

SyncTab& AddSyncArea(GameObject& sheet, bool isApple) {
  GameObject& area = AddColumn(sheet, "syncTabArea", kWidth, 40, Pin::Top(330));
  AddLabel(area, "explanation", "Link your account to find it again on another device.", kOnSheet, {kWidth, 130});
  Handle<TextLabel> facebookState, appleState, googleState;
  Button& facebook = AddProviderButton(area, "facebookButton", "FACEBOOK", facebookState);
  Button& apple = AddProviderButton(area, "appleButton", "SIGN IN WITH APPLE", appleState);
  Button& google = AddProviderButton(area, "googleButton", "GOOGLE PLAY GAMES", googleState);
  // Both buttons are built whatever the platform, and one is hidden. SyncTab gets the same flag
  // and refreshes only the button that shows, so the two uses of isApple must agree.
  apple.gameObject().SetActive(isApple);
  google.gameObject().SetActive(!isApple);
  auto& tab = area.AddComponent<SyncTab>(isApple);
  tab.facebookButton = MakeHandle(facebook);
  tab.appleButton = MakeHandle(apple);
  tab.googleButton = MakeHandle(google);
  tab.facebookState = facebookState;
  tab.appleState = appleState;
  tab.googleState = googleState;
  auto self = MakeHandle(tab);
  OnTap(facebook, self, &SyncTab::FacebookButtonPressed);
  OnTap(apple, self, &SyncTab::AppleButtonPressed);
  OnTap(google, self, &SyncTab::GoogleButtonPressed);
  // Hidden from the start, like the credits, which leaves the settings area as the one showing.
  area.SetActive(false);
  return tab;
}

// Returns the area and not the component, because the menu only shows and hides the credits. The
// two buttons reach the component through its handle.
GameObject& AddCreditsArea(GameObject& sheet, const SettingsMenuDevices& devices) {
  GameObject& area = AddColumn(sheet, "creditsTabArea", kWidth, 40, Pin::Top(330));
  auto& credits = area.AddComponent<CreditsTab>(devices.webLinks, devices.privacyPolicyLink, devices.termsLink);
  AddLabel(area, "madeBy", "ZIRURIZE", TextStyles::Heading.In(Palette::OnDark), {kWidth, 110});
  AddLabel(area, "thanks", "A word game for every day.", kOnSheet, {kWidth, 80});
  auto self = MakeHandle(credits);
  OnTap(AddButton(area, "privacyButton", "PRIVACY POLICY", ButtonStyles::Secondary, {kWidth, 150}), self,
        &CreditsTab::OnPrivacyButton);
  OnTap(AddButton(area, "termsButton", "TERMS AND CONDITIONS", ButtonStyles::Secondary, {kWidth, 150}), self,
        &CreditsTab::OnTermsButton);
  area.SetActive(false);
  return area;
}

}  // namespace

Template<SettingsMenuController> SettingsMenuTemplate(const SettingsMenuDevices& devices) {
  // The captured copy of `devices` owns its link strings, but its preferences and web links are
  // still references to the caller's objects. Those must outlive the template, and SettingsTab
  // goes on using the preferences for as long as the menu exists.
  return [devices](GameObject& parent) -> SettingsMenuController& {
    GameObject& root = AddLayer(parent, "SettingsMenu");
    GameObject& sheet = AddSheet(root);
    auto& menu = root.AddComponent<SettingsMenuController>();
    auto self = MakeHandle(menu);
    OnTap(GoesBack(AddButton(sheet, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120},
                             Pin::TopLeft({20, 20}))),
          self, &SettingsMenuController::HideWithButton);
    AddLabel(sheet, "title", "SETTINGS", TextStyles::Heading.In(Palette::OnDark), {500, 120}, Pin::Top(20));
    // The row starts at 170 and is 120 high, so it ends at 290 and leaves 40 before the tab areas
    // at 330. Moving one means moving the other.
    GameObject& tabs = AddRow(sheet, "tabs", kTab.y, 20, Pin::Top(170));
    TabController& settings = AddTab(tabs, "settingsTab", "SETTINGS");
    TabController& sync = AddTab(tabs, "syncTab", "LINK");
    TabController& credits = AddTab(tabs, "creditsTab", "CREDITS");
    OnTap(*settings.gameObject().GetComponent<Button>(), self, &SettingsMenuController::SettingsTabButton);
    OnTap(*sync.gameObject().GetComponent<Button>(), self, &SettingsMenuController::SyncTabButton);
    OnTap(*credits.gameObject().GetComponent<Button>(), self, &SettingsMenuController::CreditsTabButton);
    menu.settingsTab = MakeHandle(settings);
    menu.syncTab = MakeHandle(sync);
    menu.creditsTab = MakeHandle(credits);
    SettingsTab& settingsArea = AddSettingsArea(sheet, devices.preferences);
    menu.settingsTabController = MakeHandle(settingsArea);
    menu.settingsTabArea = MakeHandle(settingsArea.gameObject());
    SyncTab& syncArea = AddSyncArea(sheet, devices.isApple);
    menu.syncTabController = MakeHandle(syncArea);
    menu.syncTabArea = MakeHandle(syncArea.gameObject());
    menu.creditsTabArea = MakeHandle(AddCreditsArea(sheet, devices));
    menu.anim = MakeHandle(AddSlideTriggers(root));
    root.SetActive(false);
    return menu;
  };
}

SettingsMenuController& AddInGameSettings(GameObject& root, const SettingsMenuDevices& devices) {
  GameObject& page = AddPage(root, "SettingsPage");
  SettingsMenuController& menu = Instantiate(SettingsMenuTemplate(devices), root);
  OnTap(AddButton(page, "settingsButton", "SETTINGS", ButtonStyles::Secondary.Small(), {260, 120},
                  Pin::TopRight({40, 20})),
        MakeHandle(menu), &SettingsMenuController::OpenWithButton);
  auto& errors = Instantiate(ErrorPopupTemplate(), root);
  // The template leaves this handle empty. Without it SyncTab still links and refreshes its
  // buttons but shows no message, so a scene that wants the outcome told has to set it, as here.
  menu.syncTabController->errorPopup = MakeHandle(errors);
  return menu;
}

}  // namespace zr
