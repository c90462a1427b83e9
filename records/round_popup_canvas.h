#pragma once

#include <string>

namespace zr {

class Engine;
class GameObject;

// Boards draw below this order (their input blocker included); the
// round-finished popups draw and take pointer hits above them.
inline constexpr int RoundPopupSortingOrder = 100;

// A new top-level full-screen object with a Canvas at RoundPopupSortingOrder,
// to instantiate a round-finished popup under. It belongs to the current
// scene and goes with it.
GameObject& CreateRoundPopupCanvas(Engine& engine, std::string name = "RoundPopupCanvas");

}  // namespace zr
