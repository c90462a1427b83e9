#include "shell/error_popup_controller.h"

#include "platform/engine/engine.h"
#include "shell/shell_layout.h"

namespace zr {

void ErrorPopupController::FireErrorPopup(const std::string& error, float time) {
  if (auto* text = label.Get()) text->SetText(error);
  if (auto* animator = anim.Get()) animator->SetTrigger("show");
  if (time > 0) StartSequence(LeaveAfter(time));
}

Task ErrorPopupController::LeaveAfter(float time) {
  co_await Wait(time);
  if (auto* animator = anim.Get()) animator->SetTrigger("leave");
}

namespace {

// Over the header, clear of a round popup's title below it.
constexpr Vec2 ShownPosition{0, -800};
// Just past the top edge of the canvas (the parent's centre is 960 below it).
constexpr Vec2 HiddenPosition{0, -1100};
constexpr double SlideSeconds = 0.3;

Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

AnimationClip Slide(Handle<GameObject> banner, Vec2 from, Vec2 to) {
  return {SlideSeconds,
          [banner, from, to](float t) {
            if (auto* object = banner.Get()) object->rectTransform().SetPosition(Lerp(from, to, t));
          },
          {}};
}

}  // namespace

Template<ErrorPopupController> ErrorPopupTemplate() {
  return [](GameObject& parent) -> ErrorPopupController& {
    using namespace ShellLayout;
    Image& banner = AddImage(parent, "ErrorPopup", "panel", {190, 50, 60, 245}, HiddenPosition, {960, 200});
    GameObject& root = banner.gameObject();
    TextLabel& text = AddLabel(root, "label", "", 56, {0, 0}, {900, 170});
    Animator& animator = root.AddComponent<Animator>();
    animator.AddTrigger("show", Slide(MakeHandle(root), HiddenPosition, ShownPosition));
    animator.AddTrigger("leave", Slide(MakeHandle(root), ShownPosition, HiddenPosition));
    auto& popup = root.AddComponent<ErrorPopupController>();
    popup.label = MakeHandle(text);
    popup.anim = MakeHandle(animator);
    return popup;
  };
}

}  // namespace zr
