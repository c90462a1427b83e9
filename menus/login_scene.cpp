#include "menus/login_scene.h"

#include "menus/login_screen_controller.h"
#include "menus/menu_look.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "shell/background_controller.h"
#include "shell/error_popup_controller.h"
#include "shell/shell_layout.h"

namespace zr {

namespace {

using namespace MenuLook;

constexpr Vec2 kWide{960, 140};
constexpr Vec2 kAreaButton{860, ButtonHeight};
constexpr Vec2 kRegisterPanelAt{0, 140};
constexpr Vec2 kRegisterPanelSize{960, 900};
constexpr float kTabY = -365;
constexpr Vec2 kTabSize{430, 130};
// A name is checked when it is created, so the field takes more than the
// 16 allowed (and the player hears why); the cap only stops a runaway paste.
constexpr std::size_t kNameFieldLimit = 32;

void AddTitle(GameObject& root) {
  AddBandLabel(root, "Title", "ZIRURIZE", 110, {0, -500}, {960, 200});
}

TextLabel& AddLoadingText(GameObject& root) {
  TextLabel& label = AddBandLabel(root, "loadingText", "", 52, {0, 0}, kWide);
  label.gameObject().SetActive(false);
  return label;
}

TabController& AddTab(GameObject& panel, const std::string& name, const std::string& text, float x) {
  Button& button = AddSecondaryButton(panel, name, text, {x, kTabY}, kTabSize);
  auto& tab = button.gameObject().AddComponent<TabController>();
  tab.tabImage = MakeHandle(*button.gameObject().GetComponent<Image>());
  tab.tabText = MakeHandle(*button.gameObject().FindChild("label")->GetComponent<TextLabel>());
  tab.activeSprite = {"tab", Secondary};
  tab.inactiveSprite = {"tab", TabInactive};
  return tab;
}

// Letters, marks and spaces of any script; no control characters.
char32_t NameCharacter(const std::string&, std::size_t, char32_t added) {
  return added < 0x20 || (added >= 0x7F && added < 0xA0) ? 0 : added;
}

InputField& AddNameInput(GameObject& area) {
  Image& face = ShellLayout::AddImage(area, "nameInput", "field", Field, {0, -110}, kAreaButton);
  auto& input = face.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(kNameFieldLimit);
  input.SetFilter(&NameCharacter);
  input.SetPlaceholder("Your name");
  return input;
}

GameObject& AddArea(GameObject& panel, const std::string& name, const std::string& caption) {
  GameObject& area = ShellLayout::Place(panel.engine().CreateObject(name, &panel), {0, 0}, kRegisterPanelSize);
  AddLabel(area, "caption", caption, LabelSize, {0, -230}, {860, 70});
  return area;
}

void BuildRegisterArea(GameObject& panel, RegisterScreen& screen) {
  GameObject& area = AddArea(panel, "registerArea", "CHOOSE A NAME");
  InputField& input = AddNameInput(area);
  AddLabel(area, "hint", "Up to 16 characters", CaptionSize, {0, 0}, {860, 50});
  AddLabel(area, "about", "Your name is shown on the leaderboards\nand to your friends.", CaptionSize,
                        {0, 110}, {860, 110});
  Button& create = AddPrimaryButton(area, "createButton", "CREATE ACCOUNT", {0, 320}, {860, 150});
  auto self = MakeHandle(screen);
  create.onClick.AddListener([self] {
    if (auto* register_ = self.Get()) register_->CreatePlayerButton();
  });
  // Enter in the field presses the create button.
  input.onSubmit.AddListener([self](const std::string&) {
    if (auto* register_ = self.Get()) register_->CreatePlayerButton();
  });
  screen.nameInput = MakeHandle(input);
  screen.registerArea = MakeHandle(area);
}

void BuildLoginArea(GameObject& panel, RegisterScreen& screen, LoginPageController& page) {
  GameObject& area = AddArea(panel, "loginArea", "FIND YOUR ACCOUNT");
  AddLabel(area, "hint", "Linked to one of these before?", CaptionSize, {0, -160}, {860, 50});
  auto& login = area.AddComponent<LoginScreenController>();
  login.loginPageController = MakeHandle(page);
  auto self = MakeHandle(login);
  struct Provider {
    const char* name;
    const char* text;
    void (LoginScreenController::*press)();
  };
  const Provider providers[] = {
      {"facebookButton", "FACEBOOK", &LoginScreenController::LoginWithFBButton},
      {"appleButton", "SIGN IN WITH APPLE", &LoginScreenController::LoginWithAppleButton},
      {"googleButton", "GOOGLE PLAY GAMES", &LoginScreenController::LoginWithGooglePlayButton},
  };
  float y = -30;
  for (const Provider& provider : providers) {
    Button& button = AddSecondaryButton(area, provider.name, provider.text, {0, y}, kAreaButton);
    button.onClick.AddListener([self, press = provider.press] {
      if (auto* controller = self.Get()) (controller->*press)();
    });
    y += ButtonHeight + 30;
  }
  screen.loginArea = MakeHandle(area);
}

RegisterScreen& BuildRegisterScreen(GameObject& root, LoginPageController& page) {
  GameObject& panel = AddPanel(root, "RegisterScreen", kRegisterPanelAt, kRegisterPanelSize);
  auto& screen = panel.AddComponent<RegisterScreen>();
  TabController& registerTab = AddTab(panel, "registerTab", "REGISTER", -225);
  TabController& loginTab = AddTab(panel, "loginTab", "LOGIN", 225);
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
  BuildLoginArea(panel, screen, page);
  screen.registerArea->SetActive(false);
  screen.loginArea->SetActive(false);
  panel.SetActive(false);
  return screen;
}

StoreFailurePanel& BuildFailurePanel(GameObject& root) {
  GameObject& panel = AddPanel(root, "FailurePanel", {0, 0}, {960, 760});
  auto& failure = panel.AddComponent<StoreFailurePanel>();
  TextLabel& message = AddLabel(panel, "message", "", 60, {0, -240}, {880, 180});
  AddLabel(panel, "body",
                        "Nothing was lost: your account stays on this device.\nTry again in a moment.",
                        CaptionSize + 4, {0, -60}, {880, 160});
  Button& retry = AddPrimaryButton(panel, "retryButton", "TRY AGAIN", {0, 120}, kAreaButton);
  Button& back = AddSecondaryButton(panel, "backButton", "BACK", {0, 280}, kAreaButton);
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

}  // namespace

LoginPageController& BuildLoginScene(Engine& engine, Preferences& preferences) {
  GameObject& root = engine.CreateObject("LoginPage");
  root.AddComponent<Canvas>();
  Instantiate(BackgroundTemplate(), root).InitBackground();
  AddTitle(root);
  auto& page = root.AddComponent<LoginPageController>(preferences);
  page.loadingText = MakeHandle(AddLoadingText(root));
  page.registerScreen = MakeHandle(BuildRegisterScreen(root, page));
  page.failurePanel = MakeHandle(BuildFailurePanel(root));
  page.errorPopup = MakeHandle(Instantiate(ErrorPopupTemplate(), root));
  return page;
}

}  // namespace zr
