/*
 * Runs one history row: Setup shows and skins the socket list for the difficulty, PassOffTiles
 * later adopts the tiles of a flown guess, and SwitchToColorVision repaints whatever was adopted.
 */
#include "board_drag/previous_guess_location.h"

#include "platform/engine/game_object.h"

namespace zr {

namespace {

void ShowSockets(const std::vector<Handle<GuessTile>>& sockets, bool shown) {
  for (const auto& socket : sockets) {
    if (auto* tile = socket.Get()) tile->gameObject().SetActive(shown);
  }
}

}  // namespace

void PreviousGuessLocation::Setup(const Theme& theme, Difficulty diff) {
  const bool hard = diff == Difficulty::Hard;
  guessTiles = hard ? hardGuessTiles : normalGuessTiles;
  ShowSockets(hard ? normalGuessTiles : hardGuessTiles, false);
  ShowSockets(guessTiles, true);
  for (const auto& socket : guessTiles) {
    if (auto* tile = socket.Get()) tile->Setup(theme);
  }
}

void PreviousGuessLocation::PassOffTiles(const std::vector<Handle<DragTile>>& tiles) {
  // The list is replaced, not extended: a second hand-over would leave the earlier tiles parented
  // here but no longer repainted. Tiles already destroyed are skipped, so the row may hold fewer
  // than it was given.
  _currentTiles.clear();
  for (const auto& handle : tiles) {
    auto* tile = handle.Get();
    if (tile == nullptr) continue;
    tile->gameObject().SetParent(&gameObject(), true);
    _currentTiles.push_back(handle);
  }
}

void PreviousGuessLocation::SwitchToColorVision() {
  for (const auto& handle : _currentTiles) {
    if (auto* tile = handle.Get()) tile->SetColorBasedOffCorrectness();
  }
}

}  // namespace zr
