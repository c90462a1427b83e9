/*
 * Finds the image that draws an empty socket and skins it; with no image the handle stays empty.
 */
#include "board_drag/guess_tile.h"

#include "platform/engine/game_object.h"

namespace zr {

void GuessTile::Setup(const Theme& theme) {
  auto* image = gameObject().GetComponentInChildren<Image>(true);
  tileImage = image != nullptr ? MakeHandle(*image) : Handle<Image>();
  if (image != nullptr) image->SetSprite(theme.tileBack);
}

}  // namespace zr
