/*
 * Builds a sliding panel that starts inactive and is driven by one flag and two animator triggers.
 * Open sets the title and the flag, fires "open" and activates the object; the back button and the
 * Escape key both end in Close, which clears the flag and fires "close". Close does not deactivate
 * anything itself: hiding is left to the end of the slide.
 */
#include "menus/coming_soon_panel.h"

#include "common/layout/layout.h"
#include "menus/sliding_menu.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"

namespace zr {

void ComingSoonPanel::Open(const std::string& title) {
  if (auto* label = titleText.Get()) label->SetText(title);
  _open = true;
  // The trigger first: a closing slide still playing ends (and hides the
  // panel) before the panel is shown again.
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  gameObject().SetActive(true);
}

void ComingSoonPanel::Start() {
  // The subscription also hears Escape while the panel is closed; the flag check in Close drops
  // those presses.
  _keys = engine().Keys().Subscribe([this](const KeyPress& press) {
    if (press.kind == KeyKind::Escape) Close();
  });
}

void ComingSoonPanel::Close() {
  // A second press during the closing slide stops here, so sound and trigger come once per
  // opening.
  if (!_open) return;
  _open = false;
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

const std::string& ComingSoonPanel::Title() const {
  // Static, because the method returns a reference that must outlive the call when there is no
  // label.
  static const std::string kNone;
  auto* label = titleText.Get();
  return label != nullptr ? label->Text() : kNone;
}

Template<ComingSoonPanel> ComingSoonPanelTemplate() {
  return [](GameObject& parent) -> ComingSoonPanel& {
    using namespace ui;
    GameObject& root = AddLayer(parent, "ComingSoonPanel");
    root.AddComponent<Image>("", Palette::Backdrop);
    // Opaque: nothing of the menu beneath may read through it.
    constexpr Color kPanel{Palette::Band.r, Palette::Band.g, Palette::Band.b, 255};
    GameObject& panel = AddImage(root, "panel", "panel", kPanel, {960, 860}, Pin::Centre()).gameObject();
    Button& back = AddButton(panel, "backButton", "BACK", ButtonStyles::Secondary.Small(), {200, 120},
                             Pin::TopLeft({40, 40}));
    const Color text = Palette::OnDark;
    TextLabel& title = AddLabel(panel, "title", "", TextStyles::Heading.In(text), {880, 110}, Pin::Top(210));
    AddLabel(panel, "comingSoon", "COMING SOON", TextStyles::Title.In(text), {880, 140}, Pin::Centre({0, 20}));
    AddLabel(panel, "body", "This part of the game is not built yet.", TextStyles::Body.In(text), {880, 100},
             Pin::Bottom(160));
    auto& controller = root.AddComponent<ComingSoonPanel>();
    controller.titleText = MakeHandle(title);
    controller.anim = MakeHandle(AddSlideTriggers(root));
    back.onClick.AddListener([self = MakeHandle(controller)] {
      if (auto* shown = self.Get()) shown->Close();
    });
    // Hidden once everything is wired; Open activates it.
    root.SetActive(false);
    return controller;
  };
}

}  // namespace zr
