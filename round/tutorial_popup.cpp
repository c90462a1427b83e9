#include "round/tutorial_popup.h"

#include <array>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace zr {

void TutorialPopup::OpenTutorial() {
  if (auto* tile = firstWordLetter.Get()) tile->SetCorrect();
  if (auto* tile = secondWordLetter.Get()) tile->SetExistsInWord();
  if (auto* tile = thirdWordLetter.Get()) tile->SetIncorrect();
  StartSequence(FlipTiles());
}

void TutorialPopup::CloseTutorial() {
  if (auto* animator = anim.Get()) animator->SetTrigger("close");
}

Task TutorialPopup::FlipTiles() {
  co_await Wait(BeforeOpenSeconds);
  if (auto* animator = anim.Get()) animator->SetTrigger("open");
  co_await EndOfFrame();
  const std::array examples{firstWordLetter, secondWordLetter, thirdWordLetter};
  for (const auto& tile : examples) {
    if (auto* t = tile.Get()) t->ForceStartShow();
  }
  co_await Wait(BeforeRevealSeconds);
  for (const auto& tile : examples) {
    if (auto* t = tile.Get()) t->RevealTile();
  }
}

namespace {

constexpr double FadeSeconds = 0.25;

// The popup fades in and becomes touchable on "open", and fades out and lets
// touches through again on "close".
AnimationClip FadeClip(Handle<HitGroup> group, bool opening) {
  return {FadeSeconds,
          [group, opening](float t) {
            if (auto* g = group.Get()) g->SetAlpha(opening ? t : 1 - t);
          },
          [group, opening] {
            if (auto* g = group.Get()) g->SetBlocksRaycasts(opening);
          }};
}

GameObject& AddText(GameObject& parent, const std::string& text, Vec2 position, float fontSize) {
  GameObject& object = parent.engine().CreateObject("Text", &parent);
  object.rectTransform().SetPosition(position);
  object.rectTransform().SetSize({860, fontSize * 2.5f});
  object.AddComponent<TextLabel>(text, fontSize, Color{30, 30, 40, 255});
  return object;
}

struct Example {
  char letter;
  const char* caption;
};

constexpr std::array<Example, 3> Examples{{
    {'Z', "IS IN THE WORD AND IN THE RIGHT SPOT"},
    {'I', "IS IN THE WORD BUT IN THE WRONG SPOT"},
    {'R', "IS NOT IN THE WORD"},
}};

Handle<BrimbleTile> AddExample(GameObject& panel, Preferences& preferences, const Example& example, float y) {
  BrimbleTile& tile = Instantiate(BrimbleTileTemplate(preferences), panel);
  tile.Setup(false, PlayerThemeOrPlain());
  tile.SetChar(example.letter);
  tile.rectTransform().SetPosition({-330, y});
  GameObject& caption = AddText(panel, example.caption, {90, y}, 40);
  caption.rectTransform().SetSize({640, 150});
  caption.GetComponent<TextLabel>()->SetAlignment(TextAlignment::Left);
  return MakeHandle(tile);
}

void AddCloseButton(GameObject& panel, TutorialPopup& popup) {
  GameObject& close = panel.engine().CreateObject("CloseButton", &panel);
  close.rectTransform().SetPosition({0, 420});
  close.rectTransform().SetSize({420, 140});
  close.AddComponent<Image>("", Color{36, 160, 65, 255});
  Button& button = close.AddComponent<Button>();
  const Handle<TutorialPopup> target = MakeHandle(popup);
  button.onClick.AddListener([target] {
    if (auto* p = target.Get()) p->CloseTutorial();
  });
  AddText(close, "GOT IT!", {0, 0}, 56).GetComponent<TextLabel>()->SetColor({255, 255, 255, 255});
}

}  // namespace

Template<TutorialPopup> TutorialPopupTemplate(Preferences& preferences) {
  return [&preferences](GameObject& parent) -> TutorialPopup& {
    Engine& engine = parent.engine();
    GameObject& root = engine.CreateObject("TutorialPopup", &parent);
    root.rectTransform().SetSize({1080, 1920});
    HitGroup& group = root.AddComponent<HitGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    root.AddComponent<Image>("", Color{0, 0, 0, 160});  // dims the board behind

    GameObject& panel = engine.CreateObject("Panel", &root);
    panel.rectTransform().SetSize({960, 1100});
    panel.AddComponent<Image>("", Color{245, 245, 250, 255});
    AddText(panel, "HOW TO PLAY", {0, -460}, 72);
    AddText(panel, "GUESS THE WORD IN SIX TRIES.\nTHE TILES CHANGE COLOUR TO SHOW HOW CLOSE YOU ARE.", {0, -330}, 36);

    TutorialPopup& popup = root.AddComponent<TutorialPopup>();
    Animator& animator = root.AddComponent<Animator>();
    popup.anim = MakeHandle(animator);
    const Handle<HitGroup> groupHandle = MakeHandle(group);
    animator.AddTrigger("open", FadeClip(groupHandle, true));
    animator.AddTrigger("close", FadeClip(groupHandle, false));

    popup.firstWordLetter = AddExample(panel, preferences, Examples[0], -150);
    popup.secondWordLetter = AddExample(panel, preferences, Examples[1], 40);
    popup.thirdWordLetter = AddExample(panel, preferences, Examples[2], 230);
    AddCloseButton(panel, popup);
    return popup;
  };
}

}  // namespace zr
