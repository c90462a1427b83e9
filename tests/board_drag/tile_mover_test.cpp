// The history rows and the carrier that flies a guess into them, built from
// the board's own templates on a bare engine.

#include <gtest/gtest.h>

#include <vector>

#include "board_drag/test_game_scene.h"
#include "board_drag/tile_mover.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "words/result_palette.h"

namespace zr {
namespace {

// A frame lasts 5 ms, so running this many frames is exactly one second.
constexpr int kFramesPerSecond = 200;

Theme TestTheme() {
  Theme theme;
  theme.tileBack = "themes/test/tile_back";
  return theme;
}

class TileMoverTest : public ::testing::Test {
 protected:
  // Builds a row low on the board and a carrier above it, so a flight has a real distance to
  // cover. The row is set up once here for five letters; tests may set it up again.
  void SetUp() override {
    root.AddComponent<Canvas>();
    board.rectTransform().SetSize(Canvas::ReferenceSize);
    row = &Instantiate(PreviousGuessLocationTemplate(), board);
    row->rectTransform().SetPosition({0, -600});
    row->Setup(theme, Difficulty::Medium);
    GameObject& carrier = engine.CreateObject("TileMover", &board);
    carrier.rectTransform().SetPosition({0, 85});
    mover = &carrier.AddComponent<TileMover>();
    // Five tiles standing where the guess slots are: centred on the carrier.
    for (int i = 0; i < 5; ++i) {
      DragTile& tile = Instantiate(DragTileTemplate(), board);
      tile.Setup("SLATE"[i], {}, nullptr);
      // Counts places from the middle tile: index 2 gets offset 0, index 0 gets minus two steps
      // and index 4 plus two, a step being one tile and one gap.
      const float x = (static_cast<float>(i) - 2) * (TestGameLayout::TileSize + TestGameLayout::NormalSlotSpacing);
      tile.rectTransform().SetWorldPosition(carrier.rectTransform().WorldPosition() + Vec2{x, 0});
      // The tests pass this list itself to AddTiles, and the hand-over empties it. Read tiles
      // through the row after that.
      tiles.push_back(MakeHandle(tile));
    }
    engine.RunFrames(1);
  }

  VirtualFrameClock clock{kFramesPerSecond};
  Engine engine{clock};
  // These references are filled by calls on `engine`, and `board` needs `root`, so their order of
  // declaration matters.
  GameObject& root = engine.CreateObject("Scene");
  GameObject& board = engine.CreateObject("Board", &root);
  Theme theme = TestTheme();
  PreviousGuessLocation* row = nullptr;
  TileMover* mover = nullptr;
  std::vector<Handle<DragTile>> tiles;
};

TEST_F(TileMoverTest, TheFlightLiftsThenTravelsThenHandsTheTilesToTheRow) {
  const Vec2 start = mover->rectTransform().Position();
  // Taking the tiles makes them children of the carrier, so they move and scale with it, and stops
  // the player from dragging them meanwhile.
  mover->AddTiles(tiles);
  for (const auto& tile : tiles) {
    EXPECT_EQ(tile->gameObject().Parent(), &mover->gameObject());
    EXPECT_FALSE(tile->CanDrag());
  }
  mover->MoveTiles(*row);

  engine.RunFrames(kFramesPerSecond);  // 1 s: lifted, not yet moved
  EXPECT_NEAR(mover->rectTransform().Scale().x, TileMover::LiftScale, 1e-4f);
  EXPECT_EQ(mover->rectTransform().Position(), start);

  // 200 + 199 frames make 1.995 s. The next single frame reaches 2 s, which pins the hand-over to
  // that frame.
  engine.RunFrames(kFramesPerSecond - 1);  // just short of 2 s: still carrying
  ASSERT_EQ(tiles.size(), 5u);
  EXPECT_TRUE(row->CurrentTiles().empty());

  engine.RunFrames(1);
  EXPECT_TRUE(tiles.empty()) << "the hand-over empties the caller's own list";
  ASSERT_EQ(row->CurrentTiles().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const DragTile& tile = *row->CurrentTiles()[i];
    const auto& socket = row->guessTiles[i]->rectTransform();
    EXPECT_EQ(tile.GetTileLetter(), "SLATE"[i]);
    EXPECT_EQ(tile.gameObject().Parent(), &row->gameObject());
    // Positions are compared in world space because a tile and its socket need not share a local
    // origin.
    EXPECT_NEAR(tile.rectTransform().WorldPosition().x, socket.WorldPosition().x, 0.01f) << "tile " << i;
    EXPECT_NEAR(tile.rectTransform().WorldPosition().y, socket.WorldPosition().y, 0.01f) << "tile " << i;
    // The tile must end at the row's own scale; a larger value would mean the carrier's lift was
    // left on it.
    EXPECT_NEAR(tile.rectTransform().WorldScale().x, row->rectTransform().Scale().x, 1e-4f);
  }
  // The carrier returns to its place and size, ready to carry the next guess.
  EXPECT_EQ(mover->rectTransform().Position(), start);
  EXPECT_EQ(mover->rectTransform().Scale(), (Vec2{1, 1}));
  EXPECT_FALSE(mover->IsCarrying());
}

TEST_F(TileMoverTest, DestroyingTheCarrierMidFlightHandsNothingOver) {
  mover->AddTiles(tiles);
  mover->MoveTiles(*row);
  // Stops at 0.5 s, during the lift. The three seconds run afterwards outlast the two-second
  // flight, so a hand-over that survived its carrier would have happened by then.
  engine.RunFrames(kFramesPerSecond / 2);
  Destroy(mover->gameObject());
  engine.RunFrames(3 * kFramesPerSecond);
  EXPECT_TRUE(row->CurrentTiles().empty());
}

TEST_F(TileMoverTest, RowsShowTheSocketsOfTheWordLength) {
  struct Case {
    Difficulty difficulty;
    std::size_t sockets;
  };
  for (const Case& c : {Case{Difficulty::Easy, 5}, Case{Difficulty::Medium, 5}, Case{Difficulty::Hard, 6}}) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    // The same row is set up again on each pass, so the step to Hard also checks that sockets from
    // the earlier length are put away.
    row->Setup(theme, c.difficulty);
    EXPECT_EQ(row->guessTiles.size(), c.sockets);
    std::size_t shown = 0;
    // Counts active sockets over both lists, since looking at `guessTiles` alone would miss one
    // left showing in the other list.
    for (const auto* list : {&row->normalGuessTiles, &row->hardGuessTiles}) {
      for (const auto& socket : *list) shown += socket->gameObject().IsActive() ? 1 : 0;
    }
    EXPECT_EQ(shown, c.sockets) << "the other socket list is hidden";
    for (const auto& socket : row->guessTiles) {
      EXPECT_TRUE(socket->gameObject().IsActive());
      EXPECT_EQ(socket->tileImage->Sprite(), theme.tileBack);
    }
  }
}

TEST_F(TileMoverTest, TheRevealEndsWithTheTilePaintedByItsScore) {
  DragTile& tile = *tiles[1];
  const Color face = tile.backgroundImage->GetColor();
  tile.SetCorrectness(Correctness::Exists);
  tile.Reveal();
  // One frame into the turn the old colour must still be there, although the score is already
  // stored.
  engine.RunFrames(1);
  EXPECT_EQ(tile.backgroundImage->GetColor(), face) << "the score shows only as the tile turns";
  // The cast drops any part of a frame, and the added frame makes up for it, so the turn has ended
  // before the final colour and scale are read.
  engine.RunFrames(static_cast<int>(TestGameLayout::RevealSeconds * kFramesPerSecond) + 1);
  EXPECT_EQ(tile.backgroundImage->GetColor(), *ResultColor(Correctness::Exists, false));
  EXPECT_EQ(tile.rectTransform().Scale(), (Vec2{1, 1}));
}

}  // namespace
}  // namespace zr
