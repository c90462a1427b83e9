/*
 * Slides a message banner in and out through two animator triggers. FireErrorPopup sets the text,
 * fires "show" and, for a positive time, starts a sequence that waits and fires "leave". The
 * template ties both triggers to slides between the same two positions.
 */
#include "shell/error_popup_controller.h"

#include "platform/engine/engine.h"
#include "common/layout/widgets.h"

namespace zr {

void ErrorPopupController::FireErrorPopup(const std::string& error, float time) {
  if (auto* text = label.Get()) text->SetText(error);
  if (auto* animator = anim.Get()) animator->SetTrigger("show");
  if (time > 0) StartSequence(LeaveAfter(time));
}

Task ErrorPopupController::LeaveAfter(float time) {
  co_await Wait(time);
  // The handle is looked up after the wait, because the animator may be gone by then.
  if (auto* animator = anim.Get()) animator->SetTrigger("leave");
}

namespace {

// The banner's top edge below the canvas's: over the header, clear of a round
// popup's title below it; hidden, it waits just past the top.
constexpr Vec2 ShownPosition{0, 60};
// With a height of 200, a top edge at -240 puts the bottom edge at -40, so 40 units stay clear
// above the canvas.
constexpr Vec2 HiddenPosition{0, -240};
constexpr Vec2 BannerSize{960, 200};
constexpr double SlideSeconds = 0.3;

// Sliding in at t = 0.5 gives y = -240 + 300 * 0.5 = -90.
Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

AnimationClip Slide(Handle<GameObject> banner, Vec2 from, Vec2 to) {
  return {SlideSeconds,
          [banner, from, to](float t) {
            // Resolved on each step, so a slide that outlives its banner moves nothing.
            if (auto* object = banner.Get()) object->rectTransform().SetAnchoredPosition(Lerp(from, to, t));
          },
          {}};
}

}  // namespace

Template<ErrorPopupController> ErrorPopupTemplate() {
  return [](GameObject& parent) -> ErrorPopupController& {
    GameObject& root = ui::AddImage(parent, "ErrorPopup", "panel", ui::Palette::Message, BannerSize,
                                    ui::Pin::Top(HiddenPosition.y))
                           .gameObject();
    TextLabel& text = ui::AddLabel(root, "label", "", ui::TextStyles::Action, {900, 170});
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
