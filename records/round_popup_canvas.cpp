#include "records/round_popup_canvas.h"

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"

namespace zr {

GameObject& CreateRoundPopupCanvas(Engine& engine, std::string name) {
  GameObject& root = engine.CreateObject(std::move(name));
  root.AddComponent<Canvas>().SetSortingOrder(RoundPopupSortingOrder);
  return root;
}

}  // namespace zr
