/*
 * Builds the help popup and plays its opening: three example tiles are scored, the panel fades in,
 * then the tiles turn over together. The template creates the hidden object tree and fills in the
 * handles that the component's methods use later, so it has to run before OpenTutorial. Opening
 * and closing go through animator triggers whose clips act on one shared HitGroup. Handles are
 * looked up at each use, so a destroyed piece is skipped.
 */
#include "round/tutorial_popup.h"

#include <array>
#include <string>

#include "common/layout/widgets.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"
#include "words/result_palette.h"

namespace zr {

// Scoring comes before the sequence starts, because the reveal at its end shows the result each
// tile already holds.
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
  // These are copies of the handles, not tile pointers: the coroutine is suspended for a second
  // between the two loops, and each loop asks again whether the tile still exists.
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
  // One clip serves both directions: at t = 0.25 the alpha is 0.25 when opening and 0.75 when
  // closing. The callbacks hold a handle because they run long after this function has returned.
  return {FadeSeconds,
          [group, opening](float t) {
            if (auto* g = group.Get()) g->SetAlpha(opening ? t : 1 - t);
          },
          [group, opening] {
            if (auto* g = group.Get()) g->SetBlocksRaycasts(opening);
          }};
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

constexpr Vec2 PanelSize{960, 1100};
constexpr float ExampleSide = 150;

// One example: the tile, and beside it what its colour says.
Handle<BrimbleTile> AddExample(GameObject& examples, Preferences& preferences, const Example& example) {
  // The std::string has to come first, since a bare literal plus a char would be pointer
  // arithmetic. The rows are named "ExampleZ", "ExampleI" and "ExampleR".
  GameObject& row = ui::AddRow(examples, std::string("Example") + example.letter, ExampleSide, 25);
  BrimbleTile& tile = Instantiate(BrimbleTileTemplate(preferences), row);
  tile.Setup(false, PlayerThemeOrPlain());
  tile.SetChar(example.letter);
  ui::AddLabel(row, "Text", example.caption, ui::TextStyles::Label.Aligned(TextAlignment::Left), {640, ExampleSide});
  return MakeHandle(tile);
}

void AddCloseButton(GameObject& panel, TutorialPopup& popup) {
  Button& button =
      ui::AddButton(panel, "CloseButton", "GOT IT!", ui::ButtonStyles::Primary, {420, 140}, ui::Pin::Bottom(60));
  // The listener keeps a handle and not the reference, so a press after the popup is gone does
  // nothing.
  const Handle<TutorialPopup> target = MakeHandle(popup);
  button.onClick.AddListener([target] {
    if (auto* p = target.Get()) p->CloseTutorial();
  });
}

}  // namespace

// The subscription is stored in the component, which ties the watch to the popup's life. The
// callback only repaints: each tile's score stays as OpenTutorial set it.
void TutorialPopup::FollowColorVision(Preferences& preferences) {
  _colorVisionWatch = ObserveColorVision(preferences, [self = MakeHandle(*this)] {
    auto* popup = self.Get();
    if (popup == nullptr) return;
    for (const Handle<BrimbleTile>& example :
         {popup->firstWordLetter, popup->secondWordLetter, popup->thirdWordLetter}) {
      if (auto* tile = example.Get()) tile->SetColorBasedOffCorrectness();
    }
  });
}

Template<TutorialPopup> TutorialPopupTemplate(Preferences& preferences) {
  // `preferences` is captured by reference, so it must outlive the returned template and not just
  // this call.
  return [&preferences](GameObject& parent) -> TutorialPopup& {
    // The dimmed backdrop over the whole screen keeps the board behind out of reach.
    GameObject& root = ui::AddImage(parent, "TutorialPopup", "", ui::Palette::Backdrop, {}, ui::Pin::Fill())
                           .gameObject();
    HitGroup& group = root.AddComponent<HitGroup>();
    // This is the state "close" returns to: invisible and letting touches through. Without it, a
    // popup that was never opened would cover the board and swallow its input.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);

    GameObject& panel = ui::AddImage(root, "Panel", "", ui::Palette::Sheet, PanelSize).gameObject();
    ui::AddLabel(panel, "Heading", "HOW TO PLAY", ui::TextStyles::Heading, {860, 110}, ui::Pin::Top(35));
    ui::AddLabel(panel, "Rules", "GUESS THE WORD IN SIX TRIES.\nTHE TILES CHANGE COLOUR TO SHOW HOW CLOSE YOU ARE.",
                 ui::TextStyles::Label, {860, 150}, ui::Pin::Top(145));

    TutorialPopup& popup = root.AddComponent<TutorialPopup>();
    // The watch can start before the tiles exist, because its callback reads the three handles
    // only when it runs and passes over empty ones.
    popup.FollowColorVision(preferences);
    Animator& animator = root.AddComponent<Animator>();
    popup.anim = MakeHandle(animator);
    const Handle<HitGroup> groupHandle = MakeHandle(group);
    animator.AddTrigger("open", FadeClip(groupHandle, true));
    animator.AddTrigger("close", FadeClip(groupHandle, false));

    GameObject& examples = ui::AddColumn(panel, "Examples", 860, 40, ui::Pin::Top(325));
    popup.firstWordLetter = AddExample(examples, preferences, Examples[0]);
    popup.secondWordLetter = AddExample(examples, preferences, Examples[1]);
    popup.thirdWordLetter = AddExample(examples, preferences, Examples[2]);
    AddCloseButton(panel, popup);
    return popup;
  };
}

}  // namespace zr
