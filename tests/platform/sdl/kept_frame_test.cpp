// Drawing only what changed: after every frame of an animation the kept frame
// must equal, pixel for pixel, the frame a whole redraw gives, and the
// redrawn part must stay small while little moves.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

class KeptFrameTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    SpriteStyle background{SpriteShape::Rectangle, {250, 230, 200, 255}, Color{120, 160, 220, 255}, std::nullopt, 0};
    platform->Sprites().SetStyle("test_background", background);
    SpriteStyle card{SpriteShape::RoundedRectangle, {255, 255, 255, 255}, Color{200, 120, 90, 255},
                     Color{40, 40, 60, 255}, 8};
    platform->Sprites().SetStyle("test_card", card);
  }

  std::vector<std::uint8_t> Frame() {
    return platform->ScreenCapture().ReadRgb(
        {0, 0, platform->ScreenCapture().ScreenWidth(), platform->ScreenCapture().ScreenHeight()});
  }

  // Draws the next frame only where it changed, then the whole frame, and
  // compares the two. Returns the share of the screen the first redrew.
  double StepAndCompare(const std::string& what) {
    engine.Step();
    platform->Draw(engine);
    double share = DrawnShare();
    std::vector<std::uint8_t> kept = Frame();
    platform->RequestRepaint();
    platform->Draw(engine);
    std::vector<std::uint8_t> whole = Frame();
    EXPECT_EQ(kept.size(), whole.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < std::min(kept.size(), whole.size()); ++i) {
      if (kept[i] != whole[i] && differing++ == 0) first = i;
    }
    int width = platform->ScreenCapture().ScreenWidth();
    EXPECT_EQ(differing, 0u) << what << ": first stale pixel at x " << (first / 3) % width << ", y "
                             << (first / 3) / width;
    return share;
  }

  double DrawnShare() const {
    double area = 0;
    for (const SDL_Rect& rect : platform->LastDrawnAreas()) area += static_cast<double>(rect.w) * rect.h;
    CanvasView view = platform->View();
    return area / (static_cast<double>(view.drawableWidth) * view.drawableHeight);
  }

  GameObject& Tile(GameObject& parent, const char* name, Vec2 at, Color color, const char* letter) {
    GameObject& tile = Box(parent, name, at, {150, 150});
    tile.AddComponent<Image>("tile", color);
    Box(tile, "letter", {0, 0}, {150, 150}).AddComponent<TextLabel>(letter, 90, Color{20, 20, 20, 255});
    return tile;
  }
};

TEST_F(KeptFrameTest, ATileAnimatedAcrossAnotherLeavesNoStalePixels) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  GameObject& board = Box(root, "board", {0, -200}, {900, 700});
  board.AddComponent<Image>("test_card", Color{255, 255, 255, 255});
  GameObject& still = Tile(board, "still", {0, 0}, {120, 200, 120, 255}, "A");
  GameObject& moving = Tile(board, "moving", {-300, 0}, {240, 180, 60, 255}, "B");
  GameObject& list = Box(root, "list", {0, 500}, {600, 300});
  list.AddComponent<ScrollView>();
  GameObject& content = Box(list, "content", {0, 0}, {600, 900});
  list.GetComponent<ScrollView>()->SetContent(content);
  for (int row = 0; row < 6; ++row) {
    GameObject& line = Box(content, "row", {0, -375.0f + 150.0f * static_cast<float>(row)}, {560, 130});
    line.AddComponent<Image>("button", Color{90, 90, 200, 255});
    Box(line, "text", {0, 0}, {560, 130}).AddComponent<TextLabel>("ROW " + std::to_string(row), 60);
  }
  // A bar whose label stretches across it: anchored to its edges.
  GameObject& bar = Box(root, "bar", {-250, 850}, {300, 100});
  bar.AddComponent<Image>("button", Color{60, 160, 90, 255});
  GameObject& caption = Box(bar, "caption", {0, 0}, {0, 0});
  caption.rectTransform().SetAnchors({0, 0}, {1, 1});
  caption.AddComponent<Image>("", Color{250, 250, 250, 255});
  GameObject& fading = Box(root, "fading", {300, 850}, {200, 120});
  auto& group = fading.AddComponent<HitGroup>();
  fading.AddComponent<Image>("button", Color{200, 60, 60, 255});
  auto& button = fading.AddComponent<Button>();
  engine.Step();
  platform->RequestRepaint();
  platform->Draw(engine);

  // Across the still tile and out the other side, turning over (its height
  // shrinks to nothing and grows back) and changing colour at the middle.
  for (int frame = 1; frame <= 24; ++frame) {
    float t = static_cast<float>(frame) / 24;
    moving.rectTransform().SetPosition({-300 + 600 * t, 40 * std::sin(t * 6.28f)});
    moving.rectTransform().SetScale(Vec2{1, std::abs(std::cos(t * 3.14159f))});
    if (frame == 12) moving.GetComponent<Image>()->SetColor({36, 255, 65, 255});
    double share = StepAndCompare("frame " + std::to_string(frame));
    EXPECT_LT(share, 0.2) << "frame " << frame << ": only the tiles' part of the screen is drawn";
  }

  const struct {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"the still tile above the moving one", [&] { still.SetAsLastSibling(); }},
      {"a letter changed", [&] { moving.Child(0)->GetComponent<TextLabel>()->SetText("WIDE WORD"); }},
      {"the list scrolled", [&] { list.GetComponent<ScrollView>()->SetScrollOffset({0, 170}); }},
      {"a bar grown, its anchored caption with it", [&] { bar.rectTransform().SetSize({420, 140}); }},
      {"a group faded", [&] { group.SetAlpha(0.4f); }},
      {"a button dimmed", [&] { button.SetInteractable(false); }},
      {"a tile hidden", [&] { still.SetActive(false); }},
      {"a tile shown again", [&] { still.SetActive(true); }},
      {"a tile moved to another parent", [&] { moving.SetParent(&root); }},
      {"a burst", [&] { Box(root, "burst", {0, 200}, {10, 10}).AddComponent<ParticleBurst>(12, 0.2, Color{255, 0, 0, 255}); }},
      {"the burst moving", [] {}},
      {"the burst moving on", [] {}},
      {"a tile destroyed", [&] { Destroy(still); }},
      {"a canvas above the screen", [&] {
         GameObject& top = Screen("popup");
         top.GetComponent<Canvas>()->SetSortingOrder(5);
         Box(top, "panel", {0, 0}, {500, 300}).AddComponent<Image>("test_card", Color{255, 255, 255, 255});
       }},
  };
  for (const auto& change : changes) {
    change.apply();
    StepAndCompare(change.what);
  }
  for (int frame = 0; frame < 15; ++frame) StepAndCompare("the burst to its end");
}

// Objects wholly under an opaque box are not drawn; a rounded box's corners
// are not opaque, so what lies under them must still show, whole or kept.
TEST_F(KeptFrameTest, WhatARoundedBoxLeavesUncoveredStillShows) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  const Color red{230, 20, 20, 255};
  GameObject& corner = Box(root, "under the corner", {-184, -184}, {20, 20});
  corner.AddComponent<Image>("", red);
  GameObject& inside = Box(root, "under the middle", {0, 0}, {60, 60});
  inside.AddComponent<Image>("", red);
  const Color face{255, 255, 255, 255};
  SpriteStyle plainCard{SpriteShape::RoundedRectangle, face, std::nullopt, Color{40, 40, 60, 255}, 8};
  platform->Sprites().SetStyle("test_plain_card", plainCard);
  Box(root, "card", {0, 0}, {400, 400}).AddComponent<Image>("test_plain_card", Color{255, 255, 255, 255});
  engine.Step();
  platform->RequestRepaint();
  platform->Draw(engine);
  const Vec2 centre{540, 960};
  EXPECT_EQ(PixelAtCanvas(centre + Vec2{-193, -193}), red) << "outside the card's rounded corner";
  EXPECT_EQ(PixelAtCanvas(centre), face) << "under the card's face";
  for (int frame = 1; frame <= 4; ++frame) {
    corner.rectTransform().SetPosition({-184, -184.0f - static_cast<float>(frame)});
    inside.rectTransform().SetPosition({4.0f * static_cast<float>(frame), 0});
    StepAndCompare("frame " + std::to_string(frame));
  }
  EXPECT_EQ(PixelAtCanvas(centre + Vec2{-193, -196}), red) << "kept frames: outside the corner";
}

TEST_F(KeptFrameTest, AWindowOfAnotherSizeIsDrawnWhole) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  Tile(root, "tile", {0, 0}, {120, 200, 120, 255}, "A");
  engine.Step();
  platform->Draw(engine);
  SDL_SetWindowSize(platform->Window(), 700, 700);
  StepAndCompare("a square window");
  EXPECT_EQ(DrawnShare(), 1.0);
}

}  // namespace
}  // namespace zr::testing
