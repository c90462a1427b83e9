#pragma once

#include <string_view>

namespace zr {

// The scenes the game moves between after the start-up (login) scene.
namespace SceneNames {
inline constexpr std::string_view MainMenuScene = "MainMenuScene";
inline constexpr std::string_view TestGameScene = "TestGameScene";
inline constexpr std::string_view GameScene = "GameScene";
}  // namespace SceneNames

}  // namespace zr
