#include "menus/sliding_menu.h"

#include "platform/engine/handle.h"

namespace zr {

namespace {

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// Slides the full-screen layer between its place (0) and one screen height
// below it (1), as tall as the window is when the slide plays.
AnimationClip Slide(Handle<GameObject> layer, float from, float to, bool hideAtEnd) {
  AnimationClip clip;
  clip.seconds = SlideSeconds;
  clip.apply = [layer, from, to](float t) {
    auto* object = layer.Get();
    if (object == nullptr) return;
    const float below = from + (to - from) * EaseOut(t);
    object->rectTransform().SetAnchoredPosition({0, below * object->rectTransform().Size().y});
  };
  if (hideAtEnd) {
    clip.onEnd = [layer] {
      if (auto* object = layer.Get()) object->SetActive(false);
    };
  }
  return clip;
}

}  // namespace

Animator& AddSlideTriggers(GameObject& layer) {
  Animator& animator = layer.AddComponent<Animator>();
  animator.AddTrigger("open", Slide(MakeHandle(layer), 1, 0, false));
  animator.AddTrigger("close", Slide(MakeHandle(layer), 0, 1, true));
  return animator;
}

}  // namespace zr
