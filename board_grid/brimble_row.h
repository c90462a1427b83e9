#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "round/brimble_tile.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/list_layout.h"
#include "platform/engine/object_template.h"
#include "platform/engine/task.h"
#include "platform/preferences.h"
#include "common/correctness.h"

namespace zr {

// One guess of the keyboard grid board: a tile per letter of the word. The
// row holds what was typed, scores itself against the word with the
// non-consuming rule, and plays its tiles' flip and reveal.
//
// Tile indices outside the row are ignored (the controller never sends
// them; a bad index must not touch memory it does not own).
class BrimbleRow : public Component {
 public:
  static constexpr double RevealStepSeconds = 0.4;

  // Layout references.
  Template<BrimbleTile> tileTemplate;
  Handle<HorizontalLayout> horizontalLayout;
  // The keyboard as letter source: the play controller's SetKeyboardKey.
  // Scores and the free letter are offered to it; unset, they go nowhere.
  std::function<void(char letter, Correctness value)> setKeyboardKey;

  // Builds one tile per letter under the row in the player's theme; six
  // letters or more shrink the tiles and close the spacing.
  void Setup(const std::vector<char>& wordCharList);

  // The typed letters in order, a blank as '*'.
  std::string GetCurrentEnteredWord() const;
  // Ignored on a locked tile.
  void SetLetterOfTile(std::size_t tileIndex, char character);
  // The free letter: locked, Correct, offered to the keyboard, painted now.
  void LockTileByIndex(std::size_t tileIndex);
  bool IsTileLockedByIndex(std::size_t tileIndex) const;
  void ClearTile(std::size_t tileIndex);

  void FlipTilesOver();
  // Reveals the tiles left to right, one every 0.4 s, as a sequence of the
  // row's own; the caller does not wait for it.
  void RevealTiles();
  // Repaints every tile by its score in the current palette.
  void ChangeColorVision();

  // Scores the row's tiles against the word (non-consuming rule) and offers
  // each result to the keyboard; paints nothing. True when every letter
  // matched. The row must be full.
  bool CheckCorrectness();
  void ReverseRemoveYellows(char c, std::size_t indexToStopAt);
  int GetTotalCharCount(char c) const;

  const std::vector<Handle<BrimbleTile>>& GetRowTiles() const { return _currentTiles; }
  std::vector<Correctness> GetRowCorrectness() const;

 private:
  BrimbleTile* TileAt(std::size_t tileIndex) const;
  std::vector<ScoredTile*> ScoredTiles() const;
  Task RevealSequence();

  std::vector<Handle<BrimbleTile>> _currentTiles;
  std::vector<char> _correctWord;
};

// A row object with a horizontal layout, 1000 x 150, building tiles from
// BrimbleTileTemplate.
Template<BrimbleRow> BrimbleRowTemplate(Preferences& preferences);

}  // namespace zr
