// What the tree renderer puts on screen: result colours where a tile stands,
// a canvas covering any window, alpha, scale and clipping, sprites and text.

#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/engine/button.h"
#include "platform/engine/hit_group.h"
#include "platform/engine/image.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "platform/log.h"
#include "platform/testing/memory_preferences.h"
#include "tests/platform/sdl/sdl_fixture.h"
#include "words/result_palette.h"

namespace zr::testing {
namespace {

// Builds small trees of objects, draws them through the SDL platform and checks the pixels that
// come back. All but the window-shape test start from BlackScreen(), add boxes placed from their
// parent's centre, call DrawFrame() and probe canvas points. In the portrait view the centre is
// (540, 960) and y grows downward, so a box at {-250, 0} is probed around x 290. Where the
// question is whether a frame was needed at all, FramesDrawn() is compared before and after. A
// probe shows a change only once DrawFrame() has run after it.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

// Compares red, green and blue within the tolerance and leaves alpha out. The half-alpha check
// needs the margin, since blending may round 127.5 either way.
bool Near(Color a, Color b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class DrawingTest : public SdlTest {
 protected:
  // A black screen so that anything drawn stands out.
  GameObject& BlackScreen() {
    GameObject& root = Screen();
    root.AddComponent<Image>("", kBlack);
    return root;
  }
  void DrawFrame() {
    // The step comes first so that the draw sees the tree after this frame's updates. Draw may
    // then find nothing changed and leave FramesDrawn() as it was.
    engine.Step();
    platform->Draw(engine);
  }
};

TEST_F(DrawingTest, ATileIsPaintedWithItsResultColourWhereItStands) {
  struct Case {
    bool colorVision;
    Color expected;
  };
  const Case cases[] = {{false, {36, 255, 65, 255}}, {true, {245, 121, 58, 255}}};
  for (const Case& c : cases) {
    MemoryPreferences preferences;
    preferences.SetInt("IS_COLOR_VISION", c.colorVision ? 1 : 0);
    GameObject& root = BlackScreen();
    // A tile inside a row that is itself moved: the tile's place is the sum.
    GameObject& row = Box(root, "row", {-200, -300}, {600, 200});
    GameObject& tile = Box(row, "tile", {100, 0}, {160, 160});
    tile.AddComponent<Image>("tile").SetColor(*ResultColor(Correctness::Correct, IsColorVision(preferences)));
    DrawFrame();
    // -200 + 100 across and -300 down give (440, 660). The tile reaches 80 units each way from
    // there, so 70 is inside and 90 is outside.
    Vec2 centre{540 - 200 + 100, 960 - 300};
    EXPECT_EQ(PixelAtCanvas(centre), c.expected) << "colour vision " << c.colorVision;
    EXPECT_EQ(PixelAtCanvas(centre + Vec2{70, 70}), c.expected) << "inside, near the corner";
    EXPECT_EQ(PixelAtCanvas(centre + Vec2{0, 90}), kBlack) << "below the tile";
    EXPECT_EQ(PixelAtCanvas(centre + Vec2{-90, 0}), kBlack) << "left of the tile";
    // The step after Destroy() lets the old screen go before the next case builds its own, so the
    // probes read one screen only.
    Destroy(root);
    engine.Step();
  }
}

TEST_F(DrawingTest, TheCanvasCoversAWindowOfAnyShapeAndAnchoredPartsKeepToTheirEdges) {
  constexpr Color kRed{200, 30, 30, 255};
  constexpr Color kGreen{30, 200, 30, 255};
  GameObject& root = Screen();
  GameObject& ground = Box(root, "ground", {0, 0}, {0, 0});
  ground.rectTransform().SetAnchors({0, 0}, {1, 1});
  ground.AddComponent<Image>("", kWhite);
  GameObject& header = Box(root, "header", {0, 50}, {400, 100});
  header.rectTransform().SetAnchor({0.5f, 0});
  header.AddComponent<Image>("", kRed);
  GameObject& footer = Box(root, "footer", {0, -50}, {400, 100});
  footer.rectTransform().SetAnchor({0.5f, 1});
  footer.AddComponent<Image>("", kGreen);
  struct Case {
    const char* what;
    int width, height;
  };
  // The canvas keeps at least 1080 x 1920 units and grows in the spare direction: 1000 x 1000
  // pixels give a scale of 1000 / 1920 and a canvas of 1920 x 1920, while 540 x 1200 give a scale
  // of 0.5 and 1080 x 2400.
  for (const Case& c : {Case{"wider than portrait", 1000, 1000}, Case{"taller than portrait", 540, 1200},
                        Case{"portrait", 540, 960}}) {
    SCOPED_TRACE(c.what);
    SDL_SetWindowSize(platform->Window(), c.width, c.height);
    DrawFrame();
    const CanvasView view = platform->View();
    ASSERT_EQ(view.drawableWidth, c.width);
    EXPECT_EQ(root.rectTransform().Size(), view.canvasSize) << "the screen's root is the whole canvas";
    for (Vec2 corner : {Vec2{2, 2}, Vec2{static_cast<float>(c.width) - 3, static_cast<float>(c.height) - 3}}) {
      EXPECT_EQ(PixelAt(static_cast<int>(corner.x), static_cast<int>(corner.y)), kWhite) << "no bars";
    }
    const int middle = c.width / 2;
    EXPECT_EQ(PixelAt(middle, 5), kRed) << "the header stays at the top";
    EXPECT_EQ(PixelAt(middle, c.height - 5), kGreen) << "the footer stays at the bottom";
  }
}

TEST_F(DrawingTest, GroupAlphaAndScaleChangeWhatIsDrawn) {
  GameObject& root = BlackScreen();
  GameObject& faded = Box(root, "faded", {-300, 0}, {200, 200});
  // The alpha sits on the parent, which draws nothing itself; the white child must take it over.
  // White at 0.5 over black is 127.5, hence 128 within Near()'s tolerance.
  faded.AddComponent<HitGroup>().SetAlpha(0.5f);
  Box(faded, "inner", {0, 0}, {200, 200}).AddComponent<Image>("", kWhite);
  GameObject& popped = Box(root, "popped", {300, 0}, {100, 100});
  popped.AddComponent<Image>("", kWhite);
  // Scaling about the centre makes the 100 unit box reach 100 units each way instead of 50, so the
  // probe 90 to the right is lit only when the scale is applied.
  popped.rectTransform().SetScale(2.0f);
  GameObject& hidden = Box(root, "hidden", {0, 500}, {200, 200});
  hidden.AddComponent<Image>("", kWhite);
  hidden.rectTransform().SetScale(0.0f);
  DrawFrame();
  EXPECT_TRUE(Near(PixelAtCanvas({240, 960}), {128, 128, 128, 255})) << PixelAtCanvas({240, 960});
  EXPECT_EQ(PixelAtCanvas({840 + 90, 960}), kWhite) << "a scale of 2 doubles the box";
  EXPECT_EQ(PixelAtCanvas({540, 1460}), kBlack) << "a scale of 0 draws nothing";
}

TEST_F(DrawingTest, AScrollViewClipsItsContent) {
  GameObject& root = BlackScreen();
  GameObject& view = Box(root, "view", {0, 0}, {400, 400});
  view.AddComponent<ScrollView>();
  GameObject& content = Box(view, "content", {0, 0}, {400, 1200});
  view.GetComponent<ScrollView>()->SetContent(content);
  content.AddComponent<Image>("", kWhite);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({540, 960}), kWhite);
  EXPECT_EQ(PixelAtCanvas({540, 960 - 250}), kBlack) << "content above the view is clipped";
  EXPECT_EQ(PixelAtCanvas({540, 960 + 250}), kBlack) << "content below the view is clipped";
}

TEST_F(DrawingTest, RowsScrolledOutOfTheirViewAreSkippedUntilTheyScrollIn) {
  GameObject& root = BlackScreen();
  GameObject& view = Box(root, "view", {0, 0}, {400, 400});
  auto& scroll = view.AddComponent<ScrollView>();
  GameObject& content = Box(view, "content", {0, 0}, {400, 1200});
  scroll.SetContent(content);
  // At offset 0 the top of the content meets the top of the view, so this row, the first 400 of
  // 1200 units, fills the view. The last row starts 400 units below the view's lower edge.
  Box(content, "first", {0, -400}, {400, 400}).AddComponent<Image>("", kWhite);
  auto& last = Box(content, "last", {0, 400}, {400, 400}).AddComponent<Image>("", kWhite);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({540, 960}), kWhite) << "the first row shows";
  const std::int64_t drawn = platform->FramesDrawn();
  last.SetColor({36, 255, 65, 255});
  DrawFrame();
  EXPECT_EQ(platform->FramesDrawn(), drawn) << "a change out of view draws no frame";
  // 800 is the end of the scroll, 1200 of content less 400 of view, and puts the last row exactly
  // in the view.
  scroll.SetScrollOffset({0, 800});
  DrawFrame();
  EXPECT_EQ(platform->FramesDrawn(), drawn + 1);
  EXPECT_EQ(PixelAtCanvas({540, 960}), (Color{36, 255, 65, 255})) << "the last row, scrolled in, shows its change";
}

TEST_F(DrawingTest, ShapesFollowSpriteNamesAndPicturesReplaceThem) {
  EXPECT_EQ(SpriteLibrary::ShapeForName("tile"), SpriteShape::RoundedRectangle);
  EXPECT_EQ(SpriteLibrary::ShapeForName("themes/classic/tile_socket"), SpriteShape::RoundedRectangle);
  EXPECT_EQ(SpriteLibrary::ShapeForName("coin_icon"), SpriteShape::Ellipse);
  EXPECT_EQ(SpriteLibrary::ShapeForName("themes/sunset/background"), SpriteShape::Rectangle);

  GameObject& root = BlackScreen();
  Box(root, "square", {-250, 0}, {300, 300}).AddComponent<Image>("", kWhite);
  Box(root, "round", {250, 0}, {300, 300}).AddComponent<Image>("circle", kWhite);
  platform->Sprites().SetStyle("tinted_panel", {SpriteShape::Rectangle, {255, 0, 0, 255}, std::nullopt, std::nullopt, 0});
  Box(root, "tinted", {0, 500}, {200, 200}).AddComponent<Image>("tinted_panel", kWhite);
  DrawFrame();
  // The probes are 140 across and 140 up from the centres, about 198 away along the diagonal. The
  // square reaches 150 along each axis and covers its probe; the circle's radius is 150 and misses
  // its own.
  EXPECT_EQ(PixelAtCanvas({540 - 250 - 140, 960 - 140}), kWhite) << "a plain box fills its corner";
  EXPECT_EQ(PixelAtCanvas({540 + 250 - 140, 960 - 140}), kBlack) << "a circle leaves its corner";
  EXPECT_EQ(PixelAtCanvas({540 + 250, 960}), kWhite);
  EXPECT_EQ(PixelAtCanvas({540, 1460}), (Color{255, 0, 0, 255})) << "a registered style tints the sprite";
}

TEST_F(DrawingTest, AStyleWithARimAndAGradientDrawsBothInsideItsShape) {
  SpriteStyle style;
  style.shape = SpriteShape::RoundedRectangle;
  style.fill = {255, 0, 0, 255};
  style.fillBottom = Color{0, 0, 255, 255};
  style.outline = Color{0, 255, 0, 255};
  // Measured before the object's scale: 20 on the 400 unit card, 10 on the card drawn at half
  // size.
  style.outlineWidth = 20;
  platform->Sprites().SetStyle("styled_card", style);
  GameObject& root = BlackScreen();
  Box(root, "card", {0, 0}, {400, 400}).AddComponent<Image>("styled_card", kWhite);
  // Half the size: the rim narrows with the object, as a picture would.
  GameObject& small = Box(root, "small", {0, 600}, {400, 400});
  small.AddComponent<Image>("styled_card", kWhite);
  small.rectTransform().SetScale(0.5f);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({540 - 190, 960}), (Color{0, 255, 0, 255})) << "the rim at the left edge";
  EXPECT_EQ(PixelAtCanvas({540, 960 + 190}), (Color{0, 255, 0, 255})) << "the rim at the bottom edge";
  // Forty units in from either end of the 400, about a tenth of the blend. An even blend gives
  // roughly 230 of the near colour and 25 of the far one, inside the limits of 200 and 60.
  Color top = PixelAtCanvas({540, 960 - 160}), bottom = PixelAtCanvas({540, 960 + 160});
  EXPECT_GT(top.r, 200) << top;
  EXPECT_LT(top.b, 60) << top;
  EXPECT_GT(bottom.b, 200) << bottom;
  EXPECT_LT(bottom.r, 60) << bottom;
  EXPECT_EQ(PixelAtCanvas({540 - 198, 960 - 198}), kBlack) << "the corner stays rounded";
  EXPECT_EQ(PixelAtCanvas({540 - 95, 1560}), (Color{0, 255, 0, 255})) << "rim of the half-size card";
  // The small card reaches 100 units from its centre, with a rim from 90 to 100. A rim still 20
  // wide would reach in to 80 and colour this point green.
  EXPECT_NE(PixelAtCanvas({540 - 85, 1560}), (Color{0, 255, 0, 255})) << "inside the half-size card's rim";
}

TEST_F(DrawingTest, AButtonThatCannotBePressedIsDrawnDimmedUntilItCanAgain) {
  constexpr Color kGreen{36, 160, 90, 255};
  GameObject& root = BlackScreen();
  GameObject& enabled = Box(root, "enabled", {-250, 0}, {400, 150});
  enabled.AddComponent<Image>("button", kGreen);
  enabled.AddComponent<Button>();
  GameObject& disabled = Box(root, "disabled", {250, 0}, {400, 150});
  disabled.AddComponent<Image>("button", kGreen);
  auto& button = disabled.AddComponent<Button>();
  button.SetInteractable(false);
  // A caption below the button dims with it.
  Box(disabled, "caption", {0, 0}, {40, 40}).AddComponent<Image>("", kWhite);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({290 - 150, 960}), kGreen);
  // Taken 150 left of the centre to miss the caption, which covers only 20 units to each side of
  // it.
  const Color dimmed = PixelAtCanvas({790 - 150, 960});
  EXPECT_LT(dimmed.g, kGreen.g) << dimmed;
  EXPECT_GT(dimmed.g, 0) << "dimmed, not hidden";
  const Color caption = PixelAtCanvas({790, 960});
  EXPECT_LT(caption.r, 255) << caption;
  EXPECT_GT(caption.r, 0) << caption;

  button.SetInteractable(true);
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({790 - 150, 960}), kGreen) << "drawn again as soon as it can be pressed";
}

TEST_F(DrawingTest, APictureFileUnderTheAssetsFolderIsTheSpriteTintedByTheImageColour) {
  std::filesystem::path assets = std::filesystem::temp_directory_path() / ("zr_sprites_" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "themes" / "test");
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 100, 50, 255));
  ASSERT_EQ(IMG_SavePNG(picture, (assets / "themes" / "test" / "tile_front.png").string().c_str()), 0);
  SDL_FreeSurface(picture);
  std::ofstream(assets / "broken.png") << "not a picture";

  // Closed before the next is opened. Assigning over it would run Open() while the old platform
  // still exists and destroy the old one afterwards.
  platform.reset();
  SdlPlatformOptions options;
  options.hidden = true;
  options.assetsFolder = assets;
  platform = SdlPlatform::Open(options);
  ASSERT_NE(platform, nullptr);
  // Started only now, so that lines logged while opening do not count towards the single one
  // expected.
  LogCapture log;
  EXPECT_NE(platform->Sprites().Texture("themes/test/tile_front"), nullptr);
  EXPECT_EQ(platform->Sprites().Texture("broken"), nullptr);
  // The second lookup of the same name must return null again without a new log line, so the
  // failure has to be remembered.
  EXPECT_EQ(platform->Sprites().Texture("broken"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u) << "a broken file is reported once";
  EXPECT_EQ(platform->Sprites().Texture("../" + assets.filename().string() + "/broken"), nullptr);

  GameObject& root = BlackScreen();
  Box(root, "plain", {-250, 0}, {200, 200}).AddComponent<Image>("themes/test/tile_front");
  Box(root, "tinted", {250, 0}, {200, 200}).AddComponent<Image>("themes/test/tile_front", Color{255, 0, 255, 255});
  DrawFrame();
  EXPECT_EQ(PixelAtCanvas({290, 960}), (Color{200, 100, 50, 255}));
  // The tint multiplies channel by channel: 200 * 255 / 255 = 200, 100 * 0 / 255 = 0, 50 * 255 /
  // 255 = 50. The untinted image keeps the picture's own colours.
  EXPECT_EQ(PixelAtCanvas({790, 960}), (Color{200, 0, 50, 255}));
  std::filesystem::remove_all(assets);
}

TEST_F(DrawingTest, AFrameIsDrawnAgainOnlyWhenSomethingDrawnChanged) {
  GameObject& root = BlackScreen();
  GameObject& tile = Box(root, "tile", {0, 0}, {160, 160});
  auto& image = tile.AddComponent<Image>("tile", kWhite);
  GameObject& word = Box(root, "word", {0, 300}, {600, 120});
  auto& label = word.AddComponent<TextLabel>("ONE", 80, kWhite);
  GameObject& group = Box(root, "group", {0, -300}, {100, 100});
  auto& alpha = group.AddComponent<HitGroup>();
  Box(group, "faded", {0, 0}, {100, 100}).AddComponent<Image>("", kWhite);
  GameObject& empty = Box(root, "empty", {0, 700}, {100, 100});
  DrawFrame();
  // Counted after the first draw and moved on after each change, so that a check compares with the
  // frame just before it.
  std::int64_t drawn = platform->FramesDrawn();
  DrawFrame();
  EXPECT_EQ(platform->FramesDrawn(), drawn) << "nothing changed";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Applied one after another to the same tree, not to a fresh one, so order counts: the word's
  // text changes while it is still shown, and it is hidden later.
  const Change changes[] = {
      {"colour", [&] { image.SetColor({36, 255, 65, 255}); }},
      {"text", [&] { label.SetText("TWO"); }},
      {"position", [&] { tile.rectTransform().SetPosition({10, 0}); }},
      {"scale", [&] { tile.rectTransform().SetScale(1.1f); }},
      {"alpha", [&] { alpha.SetAlpha(0.5f); }},
      {"hidden", [&] { word.SetActive(false); }},
      {"a new object", [&] { Box(root, "new", {0, 600}, {10, 10}).AddComponent<Image>("", kWhite); }},
  };
  for (const Change& change : changes) {
    change.apply();
    DrawFrame();
    EXPECT_EQ(platform->FramesDrawn(), drawn + 1) << change.what;
    drawn = platform->FramesDrawn();
  }
  // Changes that draw nothing draw no frame.
  empty.rectTransform().SetPosition({100, 700});
  Box(root, "nothing", {0, 0}, {10, 10});
  DrawFrame();
  EXPECT_EQ(platform->FramesDrawn(), drawn) << "an object without a picture moved";
  SDL_SetWindowSize(platform->Window(), 600, 900);
  DrawFrame();
  EXPECT_EQ(platform->FramesDrawn(), drawn + 1) << "the window's size";
}

TEST_F(DrawingTest, LabelsDrawTextInsideTheirRectangle) {
  GameObject& root = BlackScreen();
  GameObject& label = Box(root, "label", {0, 0}, {800, 200});
  label.AddComponent<TextLabel>("WORD", 120, kWhite);
  DrawFrame();
  // Counts bright samples in a canvas rectangle on a grid of 4 units, which is 2 pixels of a 540 x
  // 960 window. The limit of 128 leaves out faint letter edges.
  auto lit = [&](float left, float top, float right, float bottom) {
    int count = 0;
    for (float y = top; y < bottom; y += 4) {
      for (float x = left; x < right; x += 4) count += PixelAtCanvas({x, y}).r > 128 ? 1 : 0;
    }
    return count;
  };
  // The label covers 140 to 940 across and 860 to 1060 down, the very rectangle sampled here. The
  // second rectangle starts 40 units below its lower edge.
  EXPECT_GT(lit(140, 860, 940, 1060), 20) << "text inside the label";
  EXPECT_EQ(lit(140, 1100, 940, 1300), 0) << "nothing below it";
}

TEST_F(DrawingTest, ALineTooWideForItsLabelWrapsAtSpaces) {
  GameObject& root = BlackScreen();
  GameObject& label = Box(root, "label", {0, 0}, {500, 600});
  label.AddComponent<TextLabel>("WORD NOT IN THE LIST!", 100, kWhite);
  DrawFrame();
  // Samples the label's full height, 660 to 1260, so that a line spilling sideways is found
  // wherever it was wrapped.
  auto litColumns = [&](float left, float right) {
    int count = 0;
    for (float x = left; x < right; x += 4) {
      for (float y = 660; y < 1260; y += 4) count += PixelAtCanvas({x, y}).r > 128 ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(litColumns(290, 790), 50) << "the text stays inside the label's width";
  EXPECT_EQ(litColumns(0, 270) + litColumns(810, 1080), 0) << "nothing spills past its sides";
}

}  // namespace
}  // namespace zr::testing
