/*
 * Builds the friends menu's object tree once and wires it to its controllers. BuildFriendsMenu
 * makes the sliding frame and the controller first, then passes both to one builder per section,
 * and each builder stores handles to its parts in the controller. Clicks go through handles to the
 * menu or to the search area. Both tab areas are left inactive, since the controller shows one of
 * them when the menu opens.
 */
#include "menus/friends_menu.h"

#include <functional>

#include "common/layout/layout.h"
#include "menus/friends_menu_controller.h"
#include "menus/menu_parts.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_field.h"
#include "shell/error_popup_controller.h"

namespace zr {

namespace {

using namespace ui;

constexpr float kWidth = MenuParts::PanelContentWidth;
constexpr float kIdTop = MenuParts::PanelContentTop;
constexpr Vec2 kIdBox{kWidth, 210};
// Each section starts 30 below the one above: the tabs begin at kIdTop + 210 + 30, so a taller ID
// box moves the tabs and the areas down with it.
constexpr float kTabsTop = kIdTop + kIdBox.y + 30;
constexpr float kAreaTop = kTabsTop + MenuParts::TabSize.y + 30;
constexpr Vec2 kWideButton{620, 150};
constexpr Vec2 kCardButton{420, 140};

// Runs `action` on the menu while it lives.
template <class Target>
std::function<void()> On(Handle<Target> target, void (Target::*action)()) {
  // The handle is copied into the callback and looked up at each click, so a click after the
  // target is gone does nothing.
  return [target, action] {
    if (Target* live = target.Get()) (live->*action)();
  };
}

// Both share buttons have the same size, place and action; only one of them may be active at a
// time, or they would lie on top of each other.
void BuildIdSection(GameObject& panel, FriendsMenuController& menu) {
  GameObject& box = AddImage(panel, "idSection", "panel", Palette::Row, kIdBox, Pin::Top(kIdTop)).gameObject();
  AddLabel(box, "caption", "MY FRIEND ID", TextStyles::Caption.In(Palette::Muted).Aligned(TextAlignment::Left),
           {420, 44}, Pin::TopLeft({30, 25}));
  TextLabel& id = AddLabel(box, "friendIDText", "", TextStyles::Title.In(Palette::OnDark).Aligned(TextAlignment::Left),
                           {420, 110}, Pin::TopLeft({30, 75}));
  auto self = MakeHandle(menu);
  Button& android = AddButton(box, "shareButton", "SHARE MY ID", ButtonStyles::Secondary.Small(), {420, 130},
                              Pin::Right(30));
  Button& iPhone = AddButton(box, "shareButtoniOS", "SHARE MY ID", ButtonStyles::Secondary.Small(), {420, 130},
                             Pin::Right(30));
  android.onClick.AddListener(On(self, &FriendsMenuController::OnShareButtonTapped));
  iPhone.onClick.AddListener(On(self, &FriendsMenuController::OnShareButtonTapped));
  // OpenMenu sets the same choice again at each opening.
  iPhone.gameObject().SetActive(false);
  menu.friendIDText = MakeHandle(id);
  menu.androidButton = MakeHandle(android);
  menu.iPhoneButton = MakeHandle(iPhone);
}

void BuildTabs(GameObject& panel, FriendsMenuController& menu) {
  // Two tabs of 460 and a gap of 20 take 940 of the panel's width.
  GameObject& row = AddRow(panel, "tabs", MenuParts::TabSize.y, 20, Pin::Top(kTabsTop));
  TabController& friends = MenuParts::AddTab(row, "friendsTab", "FRIENDS", {460, MenuParts::TabSize.y});
  TabController& add = MenuParts::AddTab(row, "addFriendsTab", "ADD FRIENDS", {460, MenuParts::TabSize.y});
  auto self = MakeHandle(menu);
  MenuParts::ButtonOf(friends).onClick.AddListener(On(self, &FriendsMenuController::FriendsTabButton));
  MenuParts::ButtonOf(add).onClick.AddListener(On(self, &FriendsMenuController::AddFriendsTabButton));
  menu.friendsTab = MakeHandle(friends);
  menu.addFriendsTab = MakeHandle(add);
}

GameObject& AddArea(GameObject& panel, const std::string& name) {
  // Both areas fill the same rectangle, from below the tabs to 30 short of the other edges, so
  // SwitchTabs must keep just one of them active.
  return AddBox(panel, name, {}, Pin::Fill({kAreaTop, 30, 30, 30}));
}

void BuildFriendsArea(GameObject& panel, FriendsMenuController& menu) {
  GameObject& area = AddArea(panel, "friendsArea");
  auto& friends = area.AddComponent<FriendsArea>();
  ScrollList list = AddScrollList(area, "list", {kWidth, 0}, 12, Pin::Fill());
  // The template is only stored here; FriendsArea makes the rows from it in SetupPage.
  friends.entry = FriendEntryTemplate();
  friends.listTrans = MakeHandle(*list.content);
  friends.scrollView = MakeHandle(*list.view);
  // A child of the area and not of the list's content, so ClearList, which destroys the content's
  // children, leaves it alone.
  TextLabel& none = AddLabel(area, "emptyText", "NO FRIENDS YET.\nADD ONE WITH THEIR FRIEND ID.",
                             TextStyles::Body.In(Palette::OnDark), {kWidth, 140}, Pin::Top(40));
  friends.emptyText = MakeHandle(none.gameObject());
  menu.friendsArea = MakeHandle(friends);
  // Inactive until SwitchTabs picks this tab and fills the list.
  area.SetActive(false);
}

InputField& AddIdInput(GameObject& column) {
  Image& face = AddImage(column, "input", "field", Palette::Sheet, {kWideButton.x, 140});
  auto& input = face.gameObject().AddComponent<InputField>();
  input.SetPlaceholder("FRIEND ID");
  return input;
}

// The card is 360 high: the name ends at 75 + 110 = 185 and the buttons start at 360 - 30 - 140 =
// 190, which leaves 5 between them. A taller name or button needs a taller card. The caller hides
// the card and keeps the handle to it.
GameObject& BuildCard(GameObject& column, AddFriendsArea& search) {
  GameObject& card = AddImage(column, "friendInfoArea", "panel", Palette::Row, {kWidth, 360}).gameObject();
  AddLabel(card, "caption", "PLAYER FOUND", TextStyles::Caption.In(Palette::Muted), {900, 44}, Pin::Top(25));
  search.friendName =
      MakeHandle(AddLabel(card, "friendName", "", TextStyles::Heading.In(Palette::OnDark), {900, 110}, Pin::Top(75)));
  GameObject& buttons = AddRow(card, "buttons", kCardButton.y, 40, Pin::Bottom(30));
  auto self = MakeHandle(search);
  AddButton(buttons, "checkButton", "ADD FRIEND", ButtonStyles::Primary, kCardButton)
      .onClick.AddListener(On(self, &AddFriendsArea::OnCheckClicked));
  AddButton(buttons, "xButton", "CANCEL", ButtonStyles::Secondary, kCardButton)
      .onClick.AddListener(On(self, &AddFriendsArea::OnXClicked));
  return card;
}

void BuildAddArea(GameObject& panel, FriendsMenuController& menu, Handle<ErrorPopupController> errors) {
  GameObject& area = AddArea(panel, "addFriendsArea");
  auto& search = area.AddComponent<AddFriendsArea>();
  GameObject& column = AddColumn(area, "column", kWidth, 30, Pin::Top(20));
  AddLabel(column, "caption", "ENTER YOUR FRIEND'S ID", TextStyles::Body.In(Palette::OnDark), {kWidth, 70});
  InputField& input = AddIdInput(column);
  auto self = MakeHandle(search);
  // The submitted text is ignored: this takes the same path as the SEARCH button, and the area has
  // its own handle to the input.
  input.onSubmit.AddListener([self](const std::string&) {
    if (auto* live = self.Get()) live->OnSubmitClicked();
  });
  AddButton(column, "searchButton", "SEARCH", ButtonStyles::Primary, kWideButton)
      .onClick.AddListener(On(self, &AddFriendsArea::OnSubmitClicked));
  AddLabel(column, "hint", "Five letters and digits: your friend's MY FRIEND ID",
           TextStyles::Caption.In(Palette::Muted), {kWidth, 50});
  GameObject& card = BuildCard(column, search);
  // Hidden until there is a player to show; it comes last in the column, below the input and the
  // hint.
  card.SetActive(false);
  search.input = MakeHandle(input);
  search.friendInfoArea = MakeHandle(card);
  // The search area knows only this function, not the popup. The handle is looked up per message,
  // so messages are dropped once the popup is gone.
  search.error = [errors](const std::string& text, float seconds) {
    if (ErrorPopupController* popup = errors.Get()) popup->FireErrorPopup(text, seconds);
  };
  menu.addFriendsArea = MakeHandle(search);
  area.SetActive(false);
}

}  // namespace

FriendsMenuController& BuildFriendsMenu(GameObject& layer, const std::string& gameWebLink,
                                        Handle<ErrorPopupController> errors) {
  // The last two arguments are the trigger names, which must match the ones OpenMenu and CloseMenu
  // set.
  MenuParts::SlidingPanel frame = MenuParts::BuildSlidingPanel(layer, "FriendsMenu", "FRIENDS", "open", "close");
  // The controller has to exist before the section builders run, because they bind clicks to it
  // and store their handles in it.
  auto& menu = frame.root->AddComponent<FriendsMenuController>(gameWebLink);
  menu.anim = MakeHandle(*frame.anim);
  menu.backButton = MakeHandle(*frame.back);
  frame.back->onClick.AddListener(On(MakeHandle(menu), &FriendsMenuController::CloseMenu));
  BuildIdSection(*frame.panel, menu);
  BuildTabs(*frame.panel, menu);
  BuildFriendsArea(*frame.panel, menu);
  BuildAddArea(*frame.panel, menu, errors);
  return menu;
}

}  // namespace zr
