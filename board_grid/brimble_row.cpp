/*
 * Builds a row of letter tiles for one word, edits them by index and scores them. Setup comes
 * first, because it fills both the word and the tile list that the other methods work on. Scoring
 * and showing are separate steps: CheckCorrectness settles the results and RevealTiles afterwards
 * walks the tiles to show them. Tiles are held by handle, so each access copes with one that is
 * gone.
 */
#include "board_grid/brimble_row.h"

#include <cassert>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "words/guess_scoring.h"

namespace zr {

namespace {
constexpr float WideSpacing = 20;
constexpr float NarrowSpacing = 10;
// The comparison is strict: five letters keep the spacing of 20, six get 10 and small tiles.
constexpr std::size_t ShrinkAbove = 5;
}  // namespace

// Tiles are appended and the list is not cleared first, so a row is set up once.
void BrimbleRow::Setup(const std::vector<char>& wordCharList) {
  _correctWord = wordCharList;
  const bool longWord = wordCharList.size() > ShrinkAbove;
  if (auto* layout = horizontalLayout.Get()) layout->SetSpacing(longWord ? NarrowSpacing : WideSpacing);
  const Theme& theme = PlayerThemeOrPlain();
  for (std::size_t i = 0; i < wordCharList.size(); ++i) {
    BrimbleTile& tile = Instantiate(tileTemplate, gameObject());
    tile.rectTransform().SetScale(1);
    tile.Setup(longWord, theme);
    _currentTiles.push_back(MakeHandle(tile));
  }
}

std::string BrimbleRow::GetCurrentEnteredWord() const {
  std::string word;
  for (const auto& handle : _currentTiles) {
    const BrimbleTile* tile = handle.Get();
    // A tile that is gone counts as blank, which keeps the string as long as the row: C, blank, T
    // gives "C*T".
    const char c = tile != nullptr ? tile->GetCurrentChar() : BrimbleTile::Blank;
    word.push_back(c == BrimbleTile::Blank ? '*' : c);
  }
  return word;
}

void BrimbleRow::SetLetterOfTile(std::size_t tileIndex, char character) {
  BrimbleTile* tile = TileAt(tileIndex);
  if (tile == nullptr || tile->IsLocked()) return;
  tile->SetChar(character);
}

// The letter must already be in the tile, because it is read here for the keyboard. The score is
// set before the colour, since painting goes by the score.
void BrimbleRow::LockTileByIndex(std::size_t tileIndex) {
  BrimbleTile* tile = TileAt(tileIndex);
  if (tile == nullptr) return;
  tile->LockTile();
  tile->SetCorrect();
  if (setKeyboardKey) setKeyboardKey(tile->GetCurrentChar(), Correctness::Correct);
  tile->SetColorBasedOffCorrectness();
}

bool BrimbleRow::IsTileLockedByIndex(std::size_t tileIndex) const {
  const BrimbleTile* tile = TileAt(tileIndex);
  return tile != nullptr && tile->IsLocked();
}

// The lock is not tested here; the board's DeleteCurrentLetter steps over a locked tile before it
// calls this.
void BrimbleRow::ClearTile(std::size_t tileIndex) {
  if (BrimbleTile* tile = TileAt(tileIndex)) tile->ClearChar();
}

void BrimbleRow::FlipTilesOver() {
  for (const auto& handle : _currentTiles) {
    if (auto* tile = handle.Get()) tile->FlipTile();
  }
}

void BrimbleRow::RevealTiles() { StartSequence(RevealSequence()); }

Task BrimbleRow::RevealSequence() {
  for (const auto& handle : _currentTiles) {
    if (auto* tile = handle.Get()) tile->RevealTile();
    // The wait also follows the last tile, and a missing tile still takes its turn. Five tiles
    // therefore take 5 x 0.4 = 2 s, the same time the board waits before it colours the keyboard.
    co_await Wait(RevealStepSeconds);
  }
}

void BrimbleRow::ChangeColorVision() {
  for (const auto& handle : _currentTiles) {
    if (auto* tile = handle.Get()) tile->SetColorBasedOffCorrectness();
  }
}

bool BrimbleRow::CheckCorrectness() {
  const std::vector<ScoredTile*> tiles = ScoredTiles();
  // Without a keyboard callback the offers are dropped, and the tiles are scored all the same.
  const LetterSourceUpdate offer = [this](char letter, Correctness value) {
    if (setKeyboardKey) setKeyboardKey(letter, value);
  };
  return ScoreGuess(_correctWord, tiles, ScoringVariant::NonConsuming, offer);
}

void BrimbleRow::ReverseRemoveYellows(char c, std::size_t indexToStopAt) {
  WithdrawSurplusExists(_correctWord, ScoredTiles(), c, indexToStopAt);
}

int BrimbleRow::GetTotalCharCount(char c) const { return CountLetter(_correctWord, c); }

std::vector<Correctness> BrimbleRow::GetRowCorrectness() const {
  std::vector<Correctness> row;
  for (const auto& handle : _currentTiles) {
    const BrimbleTile* tile = handle.Get();
    // A missing tile adds None instead of being skipped, so the result keeps one entry per column.
    row.push_back(tile != nullptr ? tile->GetCorrectness() : Correctness::None);
  }
  return row;
}

BrimbleTile* BrimbleRow::TileAt(std::size_t tileIndex) const {
  // The assert stops a debug build; with asserts compiled out, a bad index gives null, which the
  // callers treat as nothing to do.
  assert(tileIndex < _currentTiles.size() && "BrimbleRow tile index past the end of the row.");
  return tileIndex < _currentTiles.size() ? _currentTiles[tileIndex].Get() : nullptr;
}

// Missing tiles are left out, so positions in this list match the letters of the word only while
// all tiles are alive.
std::vector<ScoredTile*> BrimbleRow::ScoredTiles() const {
  std::vector<ScoredTile*> tiles;
  for (const auto& handle : _currentTiles) {
    if (auto* tile = handle.Get()) tiles.push_back(tile);
  }
  return tiles;
}

// The template keeps a reference to the preferences, which must outlive it. The row comes back
// without tiles, and the caller runs Setup once it knows the word.
Template<BrimbleRow> BrimbleRowTemplate(Preferences& preferences) {
  return [&preferences](GameObject& parent) -> BrimbleRow& {
    GameObject& root = parent.engine().CreateObject("BrimbleRow", &parent);
    root.rectTransform().SetSize({1000, 150});
    HorizontalLayout& layout = root.AddComponent<HorizontalLayout>();
    BrimbleRow& row = root.AddComponent<BrimbleRow>();
    row.tileTemplate = BrimbleTileTemplate(preferences);
    row.horizontalLayout = MakeHandle(layout);
    return row;
  };
}

}  // namespace zr
