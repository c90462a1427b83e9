/*
 * Builds the widgets the menu screens share and animates the sliding panel. BuildSlidingPanel
 * creates a backdrop with a sheet on it and registers two clips on the backdrop's Animator, one
 * per trigger. Both clips turn time into a share of the way down and pass it to Pose, which sets
 * the sheet's position and the backdrop's dimming together. The clips hold handles and look the
 * objects up on each step, so a step does nothing once either object is gone.
 */
#include "menus/menu_parts.h"

#include <cstdint>
#include <utility>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"

namespace zr::MenuParts {

namespace {

constexpr Vec2 kBackSize{200, 120};
constexpr float kPanelWidth = 1000;
constexpr float kPanelMargin = 20;
// Below the header, which stays over the sliding menus, as every sub-screen starts.
constexpr float kPanelTop = 180;
constexpr float kPanelBottom = 40;

// Fast at first, slow at the end: t = 0.5 gives 1 - 0.125 = 0.875, so halfway through its time a
// slide has covered seven eighths of its distance.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// How far below its place the sheet waits: the height of what it covers.
float HiddenDrop(const GameObject& root) { return root.rectTransform().Size().y; }

// Where the sheet rests when open: below the header, above the bottom margin.
constexpr Vec2 kPanelRest{0, (kPanelTop - kPanelBottom) / 2};

// The sheet `share` of the way down, the backdrop dimmed by the rest.
void Pose(GameObject& root, GameObject& panel, float share) {
  if (auto* backdrop = root.GetComponent<Image>()) {
    // Starts from the palette colour each time, since scaling the image's current alpha would
    // compound from frame to frame. A share of 1 is fully clear, 0 fully dimmed.
    Color dim = ui::Palette::Backdrop;
    dim.a = static_cast<std::uint8_t>(static_cast<float>(dim.a) * (1 - share));
    backdrop->SetColor(dim);
  }
  // Positive y is down. With a root 1920 high, a share of 0.125 puts the sheet 240 below its rest,
  // which is itself 70 below centre: (180 - 40) / 2.
  panel.rectTransform().SetAnchoredPosition(kPanelRest + Vec2{0, HiddenDrop(root) * share});
}

// The backdrop stays where it is, so it takes every pointer from the first
// frame: nothing under a panel that is still sliding in reacts.
AnimationClip SlideIn(Handle<GameObject> root, Handle<GameObject> panel) {
  return {SlideSeconds,
          [root, panel](float t) {
            GameObject* shown = root.Get();
            GameObject* sheet = panel.Get();
            if (shown == nullptr || sheet == nullptr) return;
            // The root is inactive while closed, so it has to be shown before the pose can be
            // seen.
            shown->SetActive(true);
            Pose(*shown, *sheet, 1 - EaseOut(t));
          },
          {}};
}

AnimationClip SlideOut(Handle<GameObject> root, Handle<GameObject> panel) {
  return {SlideSeconds,
          [root, panel](float t) {
            GameObject* shown = root.Get();
            GameObject* sheet = panel.Get();
            if (shown != nullptr && sheet != nullptr) Pose(*shown, *sheet, EaseOut(t));
          },
          [root] {
            // Hiding waits for the end of the clip; done sooner, it would cut off the slide.
            if (GameObject* shown = root.Get()) shown->SetActive(false);
          }};
}

}  // namespace

void ReplaceClick(const Handle<Button>& button, std::function<void()> action) {
  Button* target = button.Get();
  if (target == nullptr) return;
  // Clearing first means that binding the same button again replaces its action instead of running
  // both on one click.
  target->onClick.RemoveAllListeners();
  target->onClick.AddListener(std::move(action));
}

TabController& AddTab(GameObject& parent, std::string name, std::string caption, Vec2 size) {
  Button& button = ui::AddButton(parent, std::move(name), std::move(caption), ui::ButtonStyles::Secondary.Small(), size);
  // The controller goes on the button's own object, which is what lets ButtonOf find the button
  // again from the tab.
  auto& tab = button.gameObject().AddComponent<TabController>();
  tab.tabImage = MakeHandle(*button.gameObject().GetComponent<Image>());
  tab.tabText = MakeHandle(*ui::CaptionOf(button));
  tab.activeSprite = {"tab", ui::Palette::Secondary};
  tab.inactiveSprite = {"tab", ui::Palette::Inactive};
  tab.tabOpenTextColor = "#FFFFFF";
  tab.tabClosedTextColor = "#C8C8C8";
  return tab;
}

Button& ButtonOf(TabController& tab) { return *tab.gameObject().GetComponent<Button>(); }

TextLabel& AddStatistic(GameObject& row, std::string name, std::string caption, float width) {
  GameObject& column = ui::AddColumn(row, std::move(name), width, 0);
  // The figure's 100 and the caption's 44, with no gap, make 144, the height of the statistics row
  // on the record screens.
  TextLabel& value = ui::AddLabel(column, "value", "0", ui::TextStyles::Figure, {width, 100});
  ui::AddLabel(column, "caption", std::move(caption), ui::TextStyles::Caption, {width, 44});
  return value;
}

SlidingPanel BuildSlidingPanel(GameObject& layer, std::string name, std::string title,
                               const std::string& openTrigger, const std::string& closeTrigger) {
  Image& backdrop = ui::AddImage(layer, std::move(name), "", ui::Palette::Backdrop, {}, ui::Pin::Fill());
  GameObject& root = backdrop.gameObject();
  GameObject& panel =
      ui::AddImage(root, "panel", "panel", ui::Palette::Panel, {kPanelWidth, 0}, ui::Pin::Column(kPanelTop, kPanelBottom))
          .gameObject();
  Button& back = ui::GoesBack(ui::AddButton(panel, "backButton", "BACK", ui::ButtonStyles::Secondary.Small(),
                                            kBackSize, ui::Pin::TopLeft({kPanelMargin, kPanelMargin})));
  // 2 * 20 + 200 = 240: a margin on each side of the back button. The title then gets 1000 - 240 -
  // 20 = 740 of width.
  const float titleLeft = 2 * kPanelMargin + kBackSize.x;
  TextLabel& heading =
      ui::AddLabel(panel, "title", std::move(title), ui::TextStyles::Heading.In(ui::Palette::OnDark),
                   {kPanelWidth - titleLeft - kPanelMargin, kBackSize.y}, ui::Pin::TopLeft({titleLeft, kPanelMargin}));
  heading.SetAlignment(TextAlignment::Left);
  Animator& anim = root.AddComponent<Animator>();
  anim.AddTrigger(openTrigger, SlideIn(root.handle(), panel.handle()));
  anim.AddTrigger(closeTrigger, SlideOut(root.handle(), panel.handle()));
  // Hidden only after everything is built; from here the open trigger's clip brings it back.
  root.SetActive(false);
  return {&root, &panel, &back, &heading, &anim};
}

}  // namespace zr::MenuParts
