/*
 * Folds the canvas view and the active objects of the tree into one 64-bit number. FrameSignature
 * feeds a single running hash: the view first, then each root in draw order, and AddObject
 * recurses so that an object's own state comes before its children's. Since the hash depends on
 * the order of its input, swapping two siblings changes it even when nothing else does.
 */
#include "platform/sdl/frame_signature.h"

#include <cstring>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/slider.h"
#include "platform/engine/text_label.h"
#include "platform/engine/toggle.h"

namespace zr {

namespace {

// FNV-1a, 64 bits.
class Hasher {
 public:
  // The product wraps at 64 bits, which the hash relies on. Later bytes build on the value left by
  // earlier ones, so calls cannot be reordered without changing the result.
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) _value = (_value ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the raw memory of the value, so it suits plain numbers and enums. A type with padding
  // or with pointers to its content needs an overload like those below, or equal values could hash
  // differently.
  template <class T>
  void Add(const T& value) {
    Bytes(&value, sizeof value);
  }
  void Add(Vec2 value) {
    Add(value.x);
    Add(value.y);
  }
  void Add(Color color) {
    unsigned char bytes[4] = {color.r, color.g, color.b, color.a};
    Bytes(bytes, 4);
  }
  // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" would
  // otherwise give the same bytes as "a" then "bc".
  void Add(const std::string& text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  std::uint64_t Value() const { return _value; }

 private:
  std::uint64_t _value = 1469598103934665603ull;
};

// Any state that affects drawing has to be added here. A property left out can change without
// changing the signature, and a caller that skips equal frames would keep showing the old picture.
void AddComponents(Hasher& hash, const GameObject& object) {
  for (const auto& component : object.Components()) {
    const Component* part = component.get();
    if (const auto* group = dynamic_cast<const HitGroup*>(part)) hash.Add(group->Alpha());
    if (const auto* image = dynamic_cast<const Image*>(part)) {
      hash.Add(image->Sprite());
      hash.Add(image->GetColor());
    }
    if (const auto* label = dynamic_cast<const TextLabel*>(part)) {
      hash.Add(label->Text());
      hash.Add(label->FontSize());
      hash.Add(label->MinFontSize());
      hash.Add(label->GetColor());
      hash.Add(label->Alignment());
    }
    // A button that cannot be pressed is drawn dimmed.
    if (const auto* button = dynamic_cast<const Button*>(part)) hash.Add(button->Interactable());
    if (const auto* slider = dynamic_cast<const Slider*>(part)) hash.Add(slider->Value());
    if (const auto* toggle = dynamic_cast<const Toggle*>(part)) hash.Add(toggle->IsOn());
    if (const auto* field = dynamic_cast<const InputField*>(part)) {
      hash.Add(field->Text());
      hash.Add(field->CaretByte());
      hash.Add(field->Placeholder());
      hash.Add(field->IsFocused());
    }
    if (const auto* burst = dynamic_cast<const ParticleBurst*>(part)) hash.Add(burst->Progress());
  }
}

// An inactive or dying object returns before its children are reached, so its whole subtree adds
// nothing.
void AddObject(Hasher& hash, const GameObject& object) {
  if (!object.IsActive() || object.IsPendingDestroy()) return;
  // Identity too: a different object in the same place may draw differently.
  hash.Add(object.Id().index);
  hash.Add(object.Id().generation);
  const RectTransform& rect = object.rectTransform();
  hash.Add(rect.Position());
  hash.Add(rect.Size());
  hash.Add(rect.Scale());
  AddComponents(hash, object);
  for (const GameObject* child : object.Children()) AddObject(hash, *child);
  hash.Add('^');  // closes the subtree: moving a child up a level changes the hash
}

}  // namespace

std::uint64_t FrameSignature(const Engine& engine, const CanvasView& view) {
  Hasher hash;
  // The view counts as well: a resized window needs a new frame even when the tree is unchanged.
  hash.Add(view.scale);
  hash.Add(view.canvasSize);
  hash.Add(view.drawableWidth);
  hash.Add(view.drawableHeight);
  for (const GameObject* root : engine.DrawOrderRoots()) AddObject(hash, *root);
  return hash.Value();
}

}  // namespace zr
