#include "round/brimble_tile.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "shop/theme_utility.h"
#include "words/result_palette.h"

namespace zr {

namespace {

constexpr float TileSide = 150;
constexpr float FaceInset = 10;
constexpr double FlipSeconds = 0.3;
constexpr double RevealSeconds = 0.35;
constexpr double ShakeSeconds = 0.15;
constexpr double ClearSeconds = 0.1;

void SetHeight(GameObject* face, float heightScale) {
  if (face == nullptr) return;
  face->rectTransform().SetScale(Vec2{1, std::clamp(heightScale, 0.0f, 1.0f)});
}

// Back face closes over the first half, the front opens over the second, as
// a card turned about its horizontal axis.
AnimationClip FlipClip(Handle<GameObject> back, Handle<GameObject> front) {
  return {FlipSeconds, [back, front](float t) {
            const bool frontUp = t >= 0.5f;
            if (auto* b = back.Get()) b->SetActive(!frontUp);
            if (auto* f = front.Get()) f->SetActive(frontUp);
            SetHeight(frontUp ? front.Get() : back.Get(), frontUp ? 2 * t - 1 : 1 - 2 * t);
          }, nullptr};
}

// The front turns over once; its colour changes while it is edge-on and is
// painted again at the end, so the last pose always shows the score.
AnimationClip RevealClip(BrimbleTile& tile, Handle<GameObject> front) {
  return {RevealSeconds, [&tile, front](float t) {
            SetHeight(front.Get(), t < 0.5f ? 1 - 2 * t : 2 * t - 1);
            if (t >= 0.5f) tile.SetColorBasedOffCorrectness();
          },
          [&tile] { tile.SetColorBasedOffCorrectness(); }};
}

// A quick swell and settle of the front face.
AnimationClip PopClip(double seconds, float swell, Handle<GameObject> front) {
  return {seconds, [swell, front](float t) {
            const float grow = 1 + swell * (t < 0.5f ? 2 * t : 2 - 2 * t);
            if (auto* f = front.Get()) f->rectTransform().SetScale(grow);
          }, nullptr};
}

// Shown face up at once, without a turn.
AnimationClip FaceUpClip(Handle<GameObject> back, Handle<GameObject> front) {
  return {0, [back, front](float) {
            if (auto* b = back.Get()) b->SetActive(false);
            if (auto* f = front.Get()) {
              f->SetActive(true);
              f->rectTransform().SetScale(1);
            }
          }, nullptr};
}

}  // namespace

void BrimbleTile::Setup(bool shrink, const Theme& theme) {
  _currentChar = Blank;
  _isPrefilled = false;
  if (auto* label = textDisplay.Get()) {
    label->SetText("");
    label->SetColor(theme.palette.text);
  }
  rectTransform().SetScale(shrink ? ShrunkScale : 1.0f);
  ApplyTheme(theme);
}

void BrimbleTile::ApplyTheme(const Theme& theme) {
  if (auto* label = textDisplay.Get()) label->SetColor(theme.palette.text);
  if (auto* back = backSideTile.Get()) {
    back->SetSprite(theme.tileBack);
    back->SetColor(theme.palette.tileBack);
  }
  if (auto* front = frontImage.Get()) front->SetSprite(theme.tileFront);
  if (auto* background = backgroundImage.Get()) {
    const auto scored = ResultColor(_correctness, IsColorVision(_preferences));
    background->SetColor(scored ? *scored : theme.palette.tileFace);
  }
}

void BrimbleTile::SetChar(char character) {
  _currentChar = character;
  if (auto* label = textDisplay.Get()) label->SetText(std::string(1, character));
  Fire("shake");
}

void BrimbleTile::ClearChar() {
  _currentChar = Blank;
  if (auto* label = textDisplay.Get()) label->SetText("");
  Fire("clear");
}

void BrimbleTile::SetColorBasedOffCorrectness() {
  const auto color = ResultColor(_correctness, IsColorVision(_preferences));
  if (!color) return;
  if (auto* background = backgroundImage.Get()) background->SetColor(*color);
}

void BrimbleTile::FlipTile() { Fire("flip"); }

void BrimbleTile::RevealTile() { Fire("reveal"); }

void BrimbleTile::ForceStartShow() {
  if (auto* anim = animator.Get()) anim->SetBool("force_start", true);
}

void BrimbleTile::Fire(const char* trigger) {
  if (auto* anim = animator.Get()) anim->SetTrigger(trigger);
}

Template<BrimbleTile> BrimbleTileTemplate(Preferences& preferences) {
  return [&preferences](GameObject& parent) -> BrimbleTile& {
    Engine& engine = parent.engine();
    GameObject& root = engine.CreateObject("BrimbleTile", &parent);
    root.rectTransform().SetSize({TileSide, TileSide});

    GameObject& back = engine.CreateObject("BackSide", &root);
    back.rectTransform().SetSize({TileSide, TileSide});
    Image& backImage = back.AddComponent<Image>();

    GameObject& front = engine.CreateObject("Front", &root);
    front.rectTransform().SetSize({TileSide, TileSide});
    front.SetActive(false);  // face down until the row comes up
    Image& frontImage = front.AddComponent<Image>();
    GameObject& background = engine.CreateObject("Background", &front);
    background.rectTransform().SetSize({TileSide - FaceInset, TileSide - FaceInset});
    Image& backgroundImage = background.AddComponent<Image>();
    GameObject& letter = engine.CreateObject("Letter", &front);
    letter.rectTransform().SetSize({TileSide, TileSide});
    TextLabel& label = letter.AddComponent<TextLabel>("", 96);

    BrimbleTile& tile = root.AddComponent<BrimbleTile>(preferences);
    Animator& animator = root.AddComponent<Animator>();
    tile.textDisplay = MakeHandle(label);
    tile.backgroundImage = MakeHandle(backgroundImage);
    tile.backSideTile = MakeHandle(backImage);
    tile.frontImage = MakeHandle(frontImage);
    tile.animator = MakeHandle(animator);

    const Handle<GameObject> backHandle = back.handle();
    const Handle<GameObject> frontHandle = front.handle();
    animator.AddTrigger("flip", FlipClip(backHandle, frontHandle));
    animator.AddTrigger("reveal", RevealClip(tile, frontHandle));
    animator.AddTrigger("shake", PopClip(ShakeSeconds, 0.1f, frontHandle));
    animator.AddTrigger("clear", PopClip(ClearSeconds, -0.05f, frontHandle));
    animator.AddFlagClip("force_start", true, FaceUpClip(backHandle, frontHandle));
    return tile;
  };
}

const Theme& PlayerThemeOrPlain() {
  if (ThemeUtility::Instance != nullptr) {
    if (const Theme* theme = ThemeUtility::Instance->GetPlayerCurrentTheme()) return *theme;
  }
  static const Theme plain = [] {
    Theme theme;
    theme.palette.tileBack = {70, 70, 90, 255};
    theme.palette.tileFace = {255, 255, 255, 255};
    theme.palette.text = {20, 20, 30, 255};
    return theme;
  }();
  return plain;
}

}  // namespace zr
