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
#include "platform/engine/list_layout.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "platform/sdl/drawn_tree.h"
#include "platform/sdl/text_renderer.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace zr::testing {
namespace {

// Compares frames drawn only in their changed parts with frames drawn whole, and measures how much
// of the screen was redrawn. The tests build a tree and draw it once so that there is a kept frame
// to work from, then make one change at a time and hand it to StepAndCompare(). That method ends
// with a whole redraw, so each change starts from a complete frame and a stale pixel does not
// carry over into the next comparison. One test drives DrawnTree directly instead, to count the
// objects its walk takes in.
class KeptFrameTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    // The gradient gives rows of pixels at different heights different colours, so a part redrawn
    // at the wrong height shows up where a flat fill would hide it.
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
    // Read now, since the whole redraw below replaces the platform's last drawn areas.
    double share = DrawnShare();
    std::vector<std::uint8_t> kept = Frame();
    // No step in between: both draws show the same state, so a difference comes from the way of
    // drawing.
    platform->RequestRepaint();
    platform->Draw(engine);
    std::vector<std::uint8_t> whole = Frame();
    EXPECT_EQ(kept.size(), whole.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < std::min(kept.size(), whole.size()); ++i) {
      // The count goes up only for bytes that differ, and its old value of 0 marks the first.
      // Bytes come three to a pixel: with a width of 540, byte 1626 is pixel 542, at x 2, y 1.
      if (kept[i] != whole[i] && differing++ == 0) first = i;
    }
    int width = platform->ScreenCapture().ScreenWidth();
    EXPECT_EQ(differing, 0u) << what << ": first stale pixel at x " << (first / 3) % width << ", y "
                             << (first / 3) / width;
    return share;
  }

  double DrawnShare() const {
    double area = 0;
    // Areas are added up as they stand, so overlapping ones would count twice; 1.0 stands for the
    // whole screen.
    for (const SDL_Rect& rect : platform->LastDrawnAreas()) area += static_cast<double>(rect.w) * rect.h;
    CanvasView view = platform->View();
    return area / (static_cast<double>(view.drawableWidth) * view.drawableHeight);
  }

  GameObject& Tile(GameObject& parent, const char* name, Vec2 at, Color color, const char* letter) {
    GameObject& tile = Box(parent, name, at, {150, 150});
    tile.AddComponent<Image>("tile", color);
    // The letter is the tile's first child; a change made later reaches it as Child(0).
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
    // Moves from -300 to 300 and meets the still tile at 0 in frame 12, swaying up to 40 units. In
    // frame 6, t is 0.25: x is -150, y about 40 and the height about 0.71 of full.
    moving.rectTransform().SetPosition({-300 + 600 * t, 40 * std::sin(t * 6.28f)});
    moving.rectTransform().SetScale(Vec2{1, std::abs(std::cos(t * 3.14159f))});
    if (frame == 12) moving.GetComponent<Image>()->SetColor({36, 255, 65, 255});
    double share = StepAndCompare("frame " + std::to_string(frame));
    // One tile is 150 x 150 of 1080 x 1920 units, about 1.1 percent, so its old place, its new
    // place and some margin stay far below a fifth.
    EXPECT_LT(share, 0.2) << "frame " << frame << ": only the tiles' part of the screen is drawn";
  }

  // Run in order on one tree, each building on the ones before. The still tile is hidden, shown
  // and only then destroyed, and the two empty steps change nothing themselves, leaving the burst
  // to move on with the engine.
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

// A long list: rows scrolled out of sight are left out of the walk, and what
// is drawn must not change for it, whether rows change while out of sight,
// reach beyond their own box (a badge over the row's top edge), or the list
// is resized under them.
TEST_F(KeptFrameTest, ALongListScrolledLeavesNoStalePixels) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  GameObject& list = Box(root, "list", {0, 100}, {800, 1200});
  list.AddComponent<Image>("test_card", Color{255, 255, 255, 255});
  auto& view = list.AddComponent<ScrollView>();
  GameObject& content = Box(list, "content", {0, 0}, {800, 0});
  auto& layout = content.AddComponent<VerticalLayout>();
  layout.SetSpacing(12);
  // The content starts with no height and takes it from its rows: 60 rows 122 units apart make
  // about 7308.
  layout.SetFitContent(true);
  std::vector<GameObject*> rows;
  std::vector<TextLabel*> names;
  for (int i = 0; i < 60; ++i) {
    GameObject& row = Box(content, "row", {0, 0}, {760, 110});
    row.AddComponent<Image>("button", Color{60, 70, 110, 255});
    GameObject& name = Box(row, "name", {40, 0}, {0, 90});
    // Tied to both sides of the row, the name is as wide as the row less 200, so 560 for a row of
    // 760, and changes with it.
    name.rectTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
    name.rectTransform().SetSizeDelta({-200, 90});
    names.push_back(&name.AddComponent<TextLabel>("PLAYER " + std::to_string(i), 50));
    // The row's top is 55 above its centre and the badge reaches 85 above, so 30 units stick out.
    // A row just below the view can still show its badge.
    Box(row, "badge", {-330, -50}, {70, 70}).AddComponent<Image>("coin", Color{250, 200, 40, 255});
    rows.push_back(&row);
  }
  view.SetContent(content);
  engine.Step();
  platform->RequestRepaint();
  platform->Draw(engine);

  // Down by uneven steps (rows land on fractions of a pixel), past the end.
  for (int frame = 1; frame <= 40; ++frame) {
    // The end is near 6108, 7308 less the view's 1200, so from frame 36 on, at 6253, the offset
    // asks for more than there is.
    view.SetScrollOffset({0, 173.7f * static_cast<float>(frame)});
    StepAndCompare("scrolled down, frame " + std::to_string(frame));
  }
  // Changes made out of sight are followed by a scroll towards them: row 30 starts at 30 * 122 =
  // 3660, so an offset of 3259.5 puts it 400.5 below the view's top. The badge of row 40, moved
  // 1400 below its row's centre at 4935, lands at 6335, within the 5856.5 to 7056.5 then shown.
  const struct {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"back to the top", [&] { view.SetScrollOffset({0, 0}); }},
      {"a row out of sight renamed", [&] { names[30]->SetText("RENAMED WHILE AWAY"); }},
      {"that row scrolled in", [&] { view.SetScrollOffset({0, 30 * 122 - 400.5f}); }},
      {"a row out of sight recoloured", [&] { rows[5]->GetComponent<Image>()->SetColor({200, 60, 60, 255}); }},
      {"a row out of sight hidden", [&] { rows[2]->SetActive(false); }},
      {"the list narrowed, its anchored names with it", [&] { content.rectTransform().SetSize({600, 0}); }},
      {"back up to the changed rows", [&] { view.SetScrollOffset({0, 100.25f}); }},
      {"the hidden row shown again", [&] { rows[2]->SetActive(true); }},
      {"a row out of sight grown", [&] { rows[50]->rectTransform().SetSize({760, 300}); }},
      {"down to the grown row", [&] { view.SetScrollOffset({0, 48 * 122.0f}); }},
      {"the list moved", [&] { list.rectTransform().SetPosition({40, 60}); }},
      {"scrolled by half a pixel", [&] { view.SetScrollOffset({0, 48 * 122.0f + 0.5f}); }},
      {"a badge out of sight moved into view", [&] { rows[40]->Child(1)->rectTransform().SetPosition({0, 1400}); }},
  };
  for (const auto& change : changes) {
    change.apply();
    StepAndCompare(change.what);
  }
}

// Something out of sight that its parent's new size brings into view, its
// own place unchanged: anchored to the bottom of a list that shrinks.
TEST_F(KeptFrameTest, AnAnchoredObjectTheListBringsIntoViewIsDrawn) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  GameObject& list = Box(root, "list", {0, 0}, {800, 600});
  auto& view = list.AddComponent<ScrollView>();
  GameObject& content = Box(list, "content", {0, 0}, {800, 2000});
  GameObject& foot = Box(content, "foot", {0, 0}, {700, 100});
  foot.rectTransform().SetAnchor({0.5f, 1});
  // Its centre stays 60 above the content's bottom edge: at 1940 of 2000, outside a view showing
  // 10 to 610, and at 440 once the content is 500 high.
  foot.rectTransform().SetAnchoredPosition({0, -60});
  foot.AddComponent<Image>("button", Color{200, 60, 60, 255});
  view.SetContent(content);
  engine.Step();
  platform->RequestRepaint();
  platform->Draw(engine);
  view.SetScrollOffset({0, 10});
  StepAndCompare("scrolled, the foot out of sight");
  content.rectTransform().SetSize({800, 500});
  StepAndCompare("the list shrunk, its foot in view");
}

// The walk itself: once the rows have been seen, the ones outside the view
// are not among the objects drawn.
TEST_F(KeptFrameTest, RowsOutsideAScrollViewAreLeftOutOfTheWalk) {
  GameObject& root = Screen();
  GameObject& list = Box(root, "list", {0, 0}, {800, 600});
  auto& view = list.AddComponent<ScrollView>();
  GameObject& content = Box(list, "content", {0, 0}, {800, 0});
  auto& layout = content.AddComponent<VerticalLayout>();
  layout.SetFitContent(true);
  for (int i = 0; i < 100; ++i) {
    GameObject& row = Box(content, "row", {0, 0}, {800, 100});
    row.AddComponent<Image>("button", Color{60, 70, 110, 255});
    Box(row, "name", {0, 0}, {700, 90}).AddComponent<TextLabel>("ROW " + std::to_string(i), 50);
  }
  view.SetContent(content);
  engine.Step();
  // A text renderer and tree of the test's own, apart from the platform's, so that Items() can be
  // read after a walk.
  TextRenderer text(platform->Renderer(), TextRenderer::FontCandidates());
  DrawnTree tree(text);
  FrameDamage damage;
  const CanvasView canvas = platform->View();
  damage.Reset(canvas.drawableWidth, canvas.drawableHeight);
  tree.Build(engine, canvas, damage);
  // Three for the screen, the list and the content, then a row and its name for each of the 100.
  EXPECT_EQ(tree.Items().size(), 3u + 2 * 100) << "the first walk sees every row";
  // Offset 250 shows 250 to 850, parts of rows 2 to 8, seven in all. 5000 and 9400 show exactly
  // six, and 9400 is the end of the scroll, 10000 less 600.
  for (float offset : {250.0f, 5000.0f, 9400.0f}) {
    view.SetScrollOffset({0, offset});
    engine.Step();
    damage.Reset(canvas.drawableWidth, canvas.drawableHeight);
    tree.Build(engine, canvas, damage);
    // 600 units show parts of 7 rows at most, and one more may lie within
    // the rounding margin.
    EXPECT_LE(tree.Items().size(), 3u + 2 * 8) << "scrolled to " << offset;
    EXPECT_GE(tree.Items().size(), 3u + 2 * 6) << "scrolled to " << offset;
  }
  damage.Reset(canvas.drawableWidth, canvas.drawableHeight);
  // The last argument asks for the full walk, which takes in the rows that the scrolled walks left
  // out.
  tree.Build(engine, canvas, damage, true);
  EXPECT_EQ(tree.Items().size(), 3u + 2 * 100) << "a whole redraw walks them all";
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
  // The red box spans -194 to -174 both ways, so -193 is just inside it. The point is also 7 units
  // in from the card's edges, where the rounding leaves it bare.
  EXPECT_EQ(PixelAtCanvas(centre + Vec2{-193, -193}), red) << "outside the card's rounded corner";
  EXPECT_EQ(PixelAtCanvas(centre), face) << "under the card's face";
  for (int frame = 1; frame <= 4; ++frame) {
    corner.rectTransform().SetPosition({-184, -184.0f - static_cast<float>(frame)});
    // Moves wholly under the card's opaque face, so the picture must not change for it.
    inside.rectTransform().SetPosition({4.0f * static_cast<float>(frame), 0});
    StepAndCompare("frame " + std::to_string(frame));
  }
  // By frame 4 the red box spans -198 to -178 from top to bottom. It started at -194, so this
  // point at -196 was background before the box moved.
  EXPECT_EQ(PixelAtCanvas(centre + Vec2{-193, -196}), red) << "kept frames: outside the corner";
}

TEST_F(KeptFrameTest, AWindowOfAnotherSizeIsDrawnWhole) {
  GameObject& root = Screen();
  root.AddComponent<Image>("test_background", Color{255, 255, 255, 255});
  Tile(root, "tile", {0, 0}, {120, 200, 120, 255}, "A");
  // Leaves a kept frame of the old size for the resized window to replace.
  engine.Step();
  platform->Draw(engine);
  SDL_SetWindowSize(platform->Window(), 700, 700);
  StepAndCompare("a square window");
  EXPECT_EQ(DrawnShare(), 1.0);
}

}  // namespace
}  // namespace zr::testing
