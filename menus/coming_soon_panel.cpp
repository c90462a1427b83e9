#include "menus/coming_soon_panel.h"

#include "menus/menu_look.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "shell/audio_utility.h"
#include "shell/shell_layout.h"

namespace zr {

void ComingSoonPanel::Open(const std::string& title) {
  if (auto* label = titleText.Get()) label->SetText(title);
  _open = true;
  // The trigger first: a closing slide still playing ends (and hides the
  // panel) before the panel is shown again.
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  gameObject().SetActive(true);
}

void ComingSoonPanel::Close() {
  if (!_open) return;
  _open = false;
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

const std::string& ComingSoonPanel::Title() const {
  static const std::string kNone;
  auto* label = titleText.Get();
  return label != nullptr ? label->Text() : kNone;
}

namespace {

constexpr Vec2 kShown{0, 0};
constexpr Vec2 kHidden{0, Canvas::ReferenceSize.y};

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

AnimationClip Slide(Handle<GameObject> panel, Vec2 from, Vec2 to, bool hideAtEnd) {
  AnimationClip clip;
  clip.seconds = ComingSoonPanel::SlideSeconds;
  clip.apply = [panel, from, to](float t) {
    if (auto* object = panel.Get()) object->rectTransform().SetPosition(from + (to - from) * EaseOut(t));
  };
  if (hideAtEnd) {
    clip.onEnd = [panel] {
      if (auto* object = panel.Get()) object->SetActive(false);
    };
  }
  return clip;
}

}  // namespace

Template<ComingSoonPanel> ComingSoonPanelTemplate() {
  return [](GameObject& parent) -> ComingSoonPanel& {
    using namespace MenuLook;
    Image& backdrop = ShellLayout::AddImage(parent, "ComingSoonPanel", "", {0, 0, 0, 160}, kHidden,
                                            Canvas::ReferenceSize);
    GameObject& root = backdrop.gameObject();
    GameObject& panel = AddPanel(root, "panel", {0, 0}, {960, 860});
    Button& back = AddSecondaryButton(panel, "backButton", "BACK", {-340, -350}, {240, 120});
    TextLabel& title = AddLabel(panel, "title", "", 72, {0, -190}, {880, 110});
    AddLabel(panel, "comingSoon", "COMING SOON", 96, {0, 0}, {880, 140});
    AddLabel(panel, "body", "This part of the game is not built yet.", LabelSize - 4, {0, 160}, {880, 100});
    auto& controller = root.AddComponent<ComingSoonPanel>();
    controller.titleText = MakeHandle(title);
    Animator& animator = root.AddComponent<Animator>();
    animator.AddTrigger("open", Slide(MakeHandle(root), kHidden, kShown, false));
    animator.AddTrigger("close", Slide(MakeHandle(root), kShown, kHidden, true));
    controller.anim = MakeHandle(animator);
    back.onClick.AddListener([self = MakeHandle(controller)] {
      if (auto* shown = self.Get()) shown->Close();
    });
    root.SetActive(false);
    return controller;
  };
}

}  // namespace zr
