// The layout vocabulary: pins that keep to their parent's edges as the
// canvas grows, stacks that place their children as they are built, a page
// column on a wide window, and the type scale's floor.

#include <gtest/gtest.h>

#include "common/layout/layout.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"

namespace zr::testing {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  // The members below are already built when this body runs, so root can take its canvas here,
  // before a test adds children.
  LayoutTest() { root.AddComponent<Canvas>(); }

  // World y grows downwards: the top edge is the centre minus half the height, and Bottom adds
  // that half instead.
  static float Top(const GameObject& object) {
    const Rect rect = object.rectTransform().WorldRect();
    return rect.center.y - rect.size.y / 2;
  }
  static float Bottom(const GameObject& object) {
    const Rect rect = object.rectTransform().WorldRect();
    return rect.center.y + rect.size.y / 2;
  }
  static float Left(const GameObject& object) {
    const Rect rect = object.rectTransform().WorldRect();
    return rect.center.x - rect.size.x / 2;
  }

  // Declaration order matters: the engine takes the clock, and root is created by the engine.
  VirtualFrameClock clock;
  Engine engine{clock};
  GameObject& root = engine.CreateObject("Screen");
};

TEST_F(LayoutTest, EdgePinsKeepTheirMarginsWhateverTheCanvasAndTheBoxDo) {
  GameObject& page = ui::AddPage(root);
  GameObject& header = ui::AddBox(page, "Header", {1040, 140}, ui::Pin::Top(10));
  GameObject& keys = ui::AddBox(page, "Keys", {1000, 400}, ui::Pin::Bottom(45));
  GameObject& back = ui::AddBox(page, "Back", {200, 120}, ui::Pin::TopLeft({60, 170}));
  GameObject& list = ui::AddColumn(page, "List", 820, 20, ui::Pin::Top(330));
  // The size stays empty because the margins decide it: on a canvas 1920 tall, 150 above and 975
  // below leave a height of 795.
  GameObject& inset = ui::AddBox(page, "Inset", {}, ui::Pin::Fill({150, 60, 975, 60}));
  // The base size, a taller one and a wider one. The same objects are kept throughout, so the pins
  // have to follow a resize and not just the first layout.
  for (Vec2 canvas : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{3072, 1920}}) {
    SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
    engine.SetCanvasSize(canvas);
    // The page is a centred column 1080 wide. At 3072 its left edge is (3072 - 1080) / 2 = 996,
    // which puts Back at 1056.
    const float pageLeft = (canvas.x - 1080) / 2;
    EXPECT_FLOAT_EQ(Top(header), 10);
    EXPECT_FLOAT_EQ(header.rectTransform().WorldPosition().x, canvas.x / 2);
    EXPECT_FLOAT_EQ(Bottom(keys), canvas.y - 45);
    EXPECT_FLOAT_EQ(Left(back), pageLeft + 60) << "a side pin keeps to the page, not the window";
    EXPECT_FLOAT_EQ(Top(back), 170);
    EXPECT_FLOAT_EQ(Top(inset), 150);
    EXPECT_FLOAT_EQ(Bottom(inset), canvas.y - 975);
    EXPECT_FLOAT_EQ(Left(inset), pageLeft + 60);
    // One more entry is added per canvas, so by the third the column holds three: 3 * 100 + 2 * 20
    // = 340 tall. Growth has to go downwards for the top to stay at 330.
    ui::AddBox(list, "Entry", {820, 100});
    EXPECT_FLOAT_EQ(Top(list), 330) << "a growing column keeps its top edge";
  }
}

// No frame is run in this test, so the sizes and positions must be right as soon as the children
// have been added.
TEST_F(LayoutTest, StacksPlaceWhatIsBuiltInThemBeforeTheFirstFrame) {
  GameObject& column = ui::AddColumn(root, "Column", 820, 30, ui::Pin::Centre());
  GameObject& first = ui::AddBox(column, "First", {820, 130});
  GameObject& row = ui::AddRow(column, "Row", 100, 10);
  GameObject& left = ui::AddBox(row, "Left", {210, 100});
  GameObject& right = ui::AddBox(row, "Right", {210, 100});
  GameObject& grid = ui::AddGrid(column, "Grid", 820, {400, 200}, 2, {20, 20});
  for (int i = 0; i < 3; ++i) ui::AddBox(grid, "Cell", {400, 200});

  // Two boxes of 210 and one gap of 10 make 430.
  EXPECT_EQ(row.rectTransform().Size(), (Vec2{430, 100})) << "a row is as wide as its children";
  // Three cells in two columns need two rows: 2 * 200 + 20 = 420.
  EXPECT_EQ(grid.rectTransform().Size().y, 420) << "two rows of cells";
  // 130 + 100 + 420 and two gaps of 30: 710 tall, centred on the canvas.
  EXPECT_FLOAT_EQ(column.rectTransform().Size().y, 710);
  // The canvas centre is at (540, 960), and half of 710 is 355, so the column starts at 605.
  EXPECT_FLOAT_EQ(Top(first), 960 - 355);
  // The first box and one gap, 130 + 30, lie above the row.
  EXPECT_FLOAT_EQ(Top(row), 960 - 355 + 160);
  // The row's middle is 160 + 50 = 210 below the column's top. Sideways, half the gap and half a
  // box, 5 + 105, give the offset of 110.
  EXPECT_EQ(left.rectTransform().WorldPosition(), (Vec2{540 - 110, 960 - 355 + 210}));
  EXPECT_EQ(right.rectTransform().WorldPosition(), (Vec2{540 + 110, 960 - 355 + 210}));
  EXPECT_FLOAT_EQ(Bottom(*grid.Child(2)), 960 + 355) << "the short last row is centred";
  // Left-aligned, the third cell would have its centre at 330, under the first one.
  EXPECT_FLOAT_EQ(grid.Child(2)->rectTransform().WorldPosition().x, 540);
}

TEST_F(LayoutTest, LabelsAndButtonsTakeTheirStyles) {
  TextLabel& label = ui::AddLabel(root, "Status", "SUCCESS!", ui::TextStyles::Title, {900, 120}, ui::Pin::Top(65));
  EXPECT_EQ(label.FontSize(), 96);
  EXPECT_EQ(label.GetColor(), ui::Palette::Ink);
  EXPECT_EQ(label.MinFontSize(), TextLabel::DefaultMinFontSize) << "it may shrink to the floor to fit";
  Button& button = ui::AddButton(root, "Back", "BACK", ui::ButtonStyles::Secondary.Small(), {420, 110});
  EXPECT_EQ(button.gameObject().GetComponent<Image>()->GetColor(), ui::Palette::Secondary);
  TextLabel* caption = ui::CaptionOf(button);
  // An assertion rather than an expectation, since the lines after it dereference the caption.
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Text(), "BACK");
  EXPECT_EQ(caption->FontSize(), ui::TextStyles::Label.size);
  EXPECT_EQ(caption->rectTransform().Size(), (Vec2{420, 110})) << "the caption fills its button";
  // The styles are listed by hand, so a new one is held to the floor once it is added here.
  for (const ui::TextStyle& style : {ui::TextStyles::Display, ui::TextStyles::Title, ui::TextStyles::Figure,
                                     ui::TextStyles::Heading, ui::TextStyles::Emphasis, ui::TextStyles::Action,
                                     ui::TextStyles::Body, ui::TextStyles::Label, ui::TextStyles::Caption}) {
    EXPECT_GE(style.size, TextLabel::DefaultMinFontSize) << "no text below the floor";
  }
}

}  // namespace
}  // namespace zr::testing
