/*
 * Builds the start-up page's object tree in code and wires it up. Each panel builder creates a
 * panel, puts the controlling component on it, stores handles to the children that component works
 * with, hides the panel and returns the component. BuildLoginScene gives the results to one
 * LoginPageController, which later decides what is shown. Button listeners capture handles and
 * look them up at each press, so a press whose target is gone does nothing.
 */
#include "menus/login_scene.h"

#include "common/layout/layout.h"
#include "menus/local_accounts_panel.h"
#include "menus/login_screen_controller.h"
#include "platform/engine/engine.h"
#include "shell/error_popup_controller.h"
#include "shell/screen_root.h"

namespace zr {

namespace {

using namespace ui;

// Also the height step of the provider buttons in BuildLoginArea. The failure panel's button
// positions are written out for a height of 140 and don't follow a change here.
constexpr Vec2 kWide{860, 140};
constexpr Vec2 kPanelSize{960, 900};
constexpr Vec2 kTabSize{430, 130};
// A name is checked when it is created, so the field takes more than the
// 16 allowed (and the player hears why); the cap only stops a runaway paste.
constexpr std::size_t kNameFieldLimit = 32;

TextLabel& AddBand(GameObject& parent, const std::string& name, const std::string& text, const TextStyle& style,
                   Vec2 size, const Pin& pin) {
  // The band is only a backdrop, so it is taken out of hit testing and presses pass through it.
  Image& band = AddImage(parent, name, "panel", Palette::Band, size, pin);
  band.SetRaycastTarget(false);
  return AddText(band.gameObject(), text, style.In(Palette::OnDark));
}

// The TabController sits on the button's own object, which lets BuildRegisterScreen get from a tab
// back to its Button. Both states use the same "tab" sprite and differ only in colour. The click
// listener is left to the caller.
TabController& AddTab(GameObject& panel, const std::string& name, const std::string& text, const Pin& pin) {
  Button& button = AddButton(panel, name, text, ButtonStyles::Secondary.Small(), kTabSize, pin);
  auto& tab = button.gameObject().AddComponent<TabController>();
  tab.tabImage = MakeHandle(*button.gameObject().GetComponent<Image>());
  tab.tabText = MakeHandle(*CaptionOf(button));
  tab.activeSprite = {"tab", Palette::Secondary};
  tab.inactiveSprite = {"tab", InactiveTabColor};
  return tab;
}

// Letters, marks and spaces of any script; no control characters.
char32_t NameCharacter(const std::string&, std::size_t, char32_t added) {
  // A result of 0 stands for a refused character. A newline (0x0A) and 0x85 both give 0, while the
  // no-break space (0xA0) and é (0xE9) come back unchanged.
  return added < 0x20 || (added >= 0x7F && added < 0xA0) ? 0 : added;
}

InputField& AddNameInput(GameObject& area) {
  Image& face = AddImage(area, "nameInput", "field", Palette::Sheet, kWide, Pin::Top(270));
  auto& input = face.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(kNameFieldLimit);
  input.SetFilter(&NameCharacter);
  input.SetPlaceholder("Your name");
  return input;
}

// The caption's top of 185 leaves room for the tabs, which start at 20 and are 130 high, so they
// end at 150.
GameObject& AddArea(GameObject& panel, const std::string& name, const std::string& caption) {
  GameObject& area = AddLayer(panel, name);
  AddLabel(area, "caption", caption, TextStyles::Body.In(Palette::OnDark), {860, 70}, Pin::Top(185));
  return area;
}

// Positions are written out by hand: the field ends at 270 + 140 = 410, the hint runs from 425 to
// 475 and the two lines about the name start at 495. A changed height means moving what lies below
// it.
void BuildRegisterArea(GameObject& panel, RegisterScreen& screen) {
  GameObject& area = AddArea(panel, "registerArea", "CHOOSE A NAME");
  InputField& input = AddNameInput(area);
  const TextStyle caption = TextStyles::Caption.In(Palette::OnDark);
  AddLabel(area, "hint", "Up to 16 characters", caption, {860, 50}, Pin::Top(425));
  AddLabel(area, "about", "Your name is shown on the leaderboards\nand to your friends.", caption, {860, 110},
           Pin::Top(495));
  Button& create = AddButton(area, "createButton", "CREATE ACCOUNT", ButtonStyles::Primary, {860, 150},
                             Pin::Bottom(40));
  auto self = MakeHandle(screen);
  // One handler serves the button and the Enter key, so both take the same road through
  // CreatePlayerButton. The underscore in `register_` is needed because `register` is a reserved
  // word in C++.
  auto press = [self] {
    if (auto* register_ = self.Get()) register_->CreatePlayerButton();
  };
  create.onClick.AddListener(press);
  // Enter in the field presses the create button.
  input.onSubmit.AddListener([press](const std::string&) { press(); });
  screen.nameInput = MakeHandle(input);
  screen.registerArea = MakeHandle(area);
}

void BuildLoginArea(GameObject& panel, RegisterScreen& screen, LoginPageController& page) {
  GameObject& area = AddArea(panel, "loginArea", "FIND YOUR ACCOUNT");
  AddLabel(area, "hint", "Linked to one of these before?", TextStyles::Caption.In(Palette::OnDark), {860, 50},
           Pin::Top(255));
  // The component lives on the area itself and needs the page handle set below; without it its
  // buttons only click.
  auto& login = area.AddComponent<LoginScreenController>();
  login.loginPageController = MakeHandle(page);
  auto self = MakeHandle(login);
  struct Provider {
    const char* name;
    const char* text;
    void (LoginScreenController::*press)();
  };
  // One row makes one button. To add a provider, add a row with its LoginScreenController method,
  // and check that the panel still has room below.
  const Provider providers[] = {
      {"facebookButton", "FACEBOOK", &LoginScreenController::LoginWithFBButton},
      {"appleButton", "SIGN IN WITH APPLE", &LoginScreenController::LoginWithAppleButton},
      {"googleButton", "GOOGLE PLAY GAMES", &LoginScreenController::LoginWithGooglePlayButton},
  };
  // With a step of 140 + 20 the three buttons start at 330, 490 and 650, and the last ends at 790
  // of the panel's 900.
  float top = 330;
  for (const Provider& provider : providers) {
    Button& button = AddButton(area, provider.name, provider.text, ButtonStyles::Secondary, kWide, Pin::Top(top));
    // The method pointer is copied into the listener, because `provider` refers to a local array
    // that no longer exists when the button is pressed.
    button.onClick.AddListener([self, press = provider.press] {
      if (auto* controller = self.Get()) (controller->*press)();
    });
    top += kWide.y + 20;
  }
  screen.loginArea = MakeHandle(area);
}

// The tabs fill the panel's width of 960: the left one spans 40 to 470, the right one 490 to 920,
// with a gap of 20 between them. `controller` is only passed on to the login area.
RegisterScreen& BuildRegisterScreen(GameObject& page, LoginPageController& controller) {
  GameObject& panel = AddImage(page, "RegisterScreen", "panel", Palette::Band, kPanelSize, Pin::Centre({0, 140}))
                          .gameObject();
  auto& screen = panel.AddComponent<RegisterScreen>();
  TabController& registerTab = AddTab(panel, "registerTab", "REGISTER", Pin::TopLeft({40, 20}));
  TabController& loginTab = AddTab(panel, "loginTab", "LOGIN", Pin::TopRight({40, 20}));
  auto self = MakeHandle(screen);
  registerTab.gameObject().GetComponent<Button>()->onClick.AddListener([self] {
    if (auto* register_ = self.Get()) register_->SwitchToRegisterTab();
  });
  loginTab.gameObject().GetComponent<Button>()->onClick.AddListener([self] {
    if (auto* register_ = self.Get()) register_->SwitchToLoginTab();
  });
  screen.registerTab = MakeHandle(registerTab);
  screen.loginTab = MakeHandle(loginTab);
  BuildRegisterArea(panel, screen);
  BuildLoginArea(panel, screen, controller);
  // The two builders above have just set these handles, so they are followed without a check; keep
  // this after both calls. Both areas start hidden, which leaves the choice of tab to
  // RegisterScreen.
  screen.registerArea->SetActive(false);
  screen.loginArea->SetActive(false);
  panel.SetActive(false);
  return screen;
}

// The message starts empty because what failed is known only when the panel is shown. Top to
// bottom the parts span 50 to 210, 230 to 370, 420 to 560 and 580 to 720, inside a height of 760.
StoreFailurePanel& BuildFailurePanel(GameObject& page) {
  GameObject& panel =
      AddImage(page, "FailurePanel", "panel", Palette::Band, {960, 760}, Pin::Centre()).gameObject();
  auto& failure = panel.AddComponent<StoreFailurePanel>();
  TextLabel& message = AddLabel(panel, "message", "", TextStyles::Emphasis.In(Palette::OnDark), {880, 160},
                                Pin::Top(50));
  AddLabel(panel, "body", "Nothing was lost: your account stays on this device.\nTry again in a moment.",
           TextStyles::Label.In(Palette::OnDark), {880, 140}, Pin::Top(230));
  Button& retry = AddButton(panel, "retryButton", "TRY AGAIN", ButtonStyles::Primary, kWide, Pin::Top(420));
  Button& back = AddButton(panel, "backButton", "BACK", ButtonStyles::Secondary, kWide, Pin::Top(580));
  auto self = MakeHandle(failure);
  retry.onClick.AddListener([self] {
    if (auto* shown = self.Get()) shown->Retry();
  });
  back.onClick.AddListener([self] {
    if (auto* shown = self.Get()) shown->Back();
  });
  failure.messageText = MakeHandle(message);
  failure.retryButton = MakeHandle(retry);
  failure.backButton = MakeHandle(back);
  panel.SetActive(false);
  return failure;
}

LocalAccountsPanel& BuildLocalAccountsPanel(GameObject& page) {
  GameObject& panel =
      AddImage(page, "LocalAccountsPanel", "panel", Palette::Band, {960, 1040}, Pin::Centre({0, 180})).gameObject();
  auto& accounts = panel.AddComponent<LocalAccountsPanel>();
  AddLabel(panel, "title", "WHO IS PLAYING?", TextStyles::Emphasis.In(Palette::OnDark), {880, 100}, Pin::Top(40));
  AddLabel(panel, "caption", "The players of this device:", TextStyles::Caption.In(Palette::OnDark), {880, 50},
           Pin::Top(150));
  // The list is built empty and the panel gets its handle to fill. It starts at 230 and the "NEW
  // PLAYER" button at 1040 - 40 - 150 = 850, which leaves 620 for the accounts and the gaps of 20
  // between them.
  accounts.accountList = AddColumn(panel, "accounts", 860, 20, Pin::Top(230)).handle();
  Button& newPlayer = AddButton(panel, "newPlayerButton", "NEW PLAYER", ButtonStyles::Secondary, {860, 150},
                                Pin::Bottom(40));
  newPlayer.onClick.AddListener([self = MakeHandle(accounts)] {
    if (auto* shown = self.Get()) shown->NewPlayer();
  });
  panel.SetActive(false);
  return accounts;
}

}  // namespace

LoginPageController& BuildLoginScene(Engine& engine, Preferences& preferences) {
  Screen screen = BuildScreenRoot(engine, "LoginPage");
  GameObject& page = AddPage(*screen.root);
  AddBand(page, "Title", "ZIRURIZE", TextStyles::Display, {960, 200}, Pin::Centre({0, -500}));
  // Added before the register screen is built, because the login area stores a handle to it. It
  // keeps a reference to `preferences`, which must therefore outlive the scene.
  auto& controller = screen.root->AddComponent<LoginPageController>(preferences);
  TextLabel& loading = AddBand(page, "loadingText", "", TextStyles::Body, {960, 180}, Pin::Centre());
  loading.gameObject().SetActive(false);
  controller.loadingText = MakeHandle(loading);
  controller.registerScreen = MakeHandle(BuildRegisterScreen(page, controller));
  controller.failurePanel = MakeHandle(BuildFailurePanel(page));
  controller.localAccountsPanel = MakeHandle(BuildLocalAccountsPanel(page));
  // Created last on the page, so it is drawn over the panels made before it.
  controller.errorPopup = MakeHandle(Instantiate(ErrorPopupTemplate(), page));
  return controller;
}

}  // namespace zr
