#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_services.h"
#include "board_drag/gameplay_controller_new.h"
#include "common/difficulty.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_document_store.h"
#include "platform/testing/device_doubles.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/seeded_random.h"

namespace zr {
class LoginPageController;
class MainMenuController;
}  // namespace zr

namespace zr::testing {

// The word files of every scenario: one five-letter answer and one
// six-letter answer, so every daily and challenge word is known, and a few
// more accepted guesses.
inline constexpr std::string_view kFiveLetterAnswer = "CRANE";
inline constexpr std::string_view kSixLetterAnswer = "PLANET";

// The device's random numbers: queued values first (the free letter's
// position, the challenge word), then a seeded sequence. Every range asked
// for is kept, so a scenario can check what the game drew from.
class ScenarioRandom : public Random {
 public:
  struct Request {
    int minInclusive;
    int maxExclusive;
    friend bool operator==(const Request&, const Request&) = default;
  };

  void Queue(int value) { _queued.push_back(value); }
  int Range(int minInclusive, int maxExclusive) override;
  const std::vector<Request>& Requests() const { return _requests; }

 private:
  std::deque<int> _queued;
  std::vector<Request> _requests;
  SeededRandom _seeded{11};
};

// The game as a player's device runs it, headless: the real services and
// scenes from app/game_services on the memory store and the doubles, on a
// virtual clock of 200 frames a second (5 ms, so every wait of the game falls
// on a frame).
// - SignedUp (the default): a player signed up through the one sign-up flow,
//   on no scene yet; a scenario opens a round and plays it with the pointer,
//   as a player would.
// - FrontDoor: the program's start, nothing signed up: the login page is
//   built with the services, and the first frame is the scenario's.
class ScenarioWorld : public DeviceDoubles {
 public:
  static constexpr int FramesPerSecond = 200;

  enum class Start { SignedUp, FrontDoor };

  explicit ScenarioWorld(Start start = Start::SignedUp);
  ~ScenarioWorld();
  ScenarioWorld(const ScenarioWorld&) = delete;
  ScenarioWorld& operator=(const ScenarioWorld&) = delete;

  // Prepares the round as the daily or challenge screen does and moves to
  // "TestGameScene"; returns once the new board has run its Init. For Easy,
  // `freeLetterDraw` is what the free-letter draw returns (1 ... length - 2).
  GameplayControllerNew& OpenDaily(Difficulty difficulty, int freeLetterDraw = 1);
  GameplayControllerNew& OpenChallenge(Difficulty difficulty, int freeLetterDraw = 1);
  // Waits for a board that a transition already asked for.
  GameplayControllerNew& WaitForBoard(int freeLetterDraw = 1);
  GameplayControllerNew& Board() const;

  // Pointer input on the live board.
  bool Tap(const GameObject& target);
  bool Drag(const GameObject& from, const GameObject& to);
  void TapLetters(std::string_view letters);
  // Taps the letters, presses submit and runs the frames of one press.
  void TypeAndSubmit(std::string_view word);
  void PressSubmit();
  void PressBackspace();
  TileSpawner& Spawner(char letter) const;
  DropZone& Slot(std::size_t index) const;
  // The letters standing in the guess slots, '.' for an empty slot.
  std::string SlotLetters() const;

  // Steps frames until `done` holds (a generous limit of game time keeps a
  // broken flow from hanging the run).
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30);
  void RunFor(double seconds) { engine.RunFor(seconds); }
  // Frames of the virtual clock in `seconds`.
  static int Frames(double seconds);

  // How often a sound effect has been started so far (the music excluded).
  int CountOf(std::string_view effect) const;
  // Calls of the interstitial unit's show.
  int InterstitialsShown() const;
  void ReadyInterstitial();
  void ReadyMultiplierAdvert();
  // The multiplier unit's reward arrives.
  void RewardMultiplierAdvert();

  // The device's cache folder, removed with the world.
  std::filesystem::path cacheFolder;
  MemoryPreferences preferences;
  ScenarioRandom random;
  FakeClock clock;
  VirtualFrameClock frames{FramesPerSecond};
  Engine engine{frames};
  std::unique_ptr<MemoryDocumentStore> store;
  std::unique_ptr<GamePlatform> platform;
  GameServices services;
  std::string accountId;
  // How often "MainMenuScene" has been built.
  int mainMenuBuilds = 0;

  // The next start of the program on this device: every object goes (as the
  // program's end), and the services and the login page are built again on
  // the same store and preferences.
  void Restart();
  // The login page of the start-up scene; nullptr once it is gone.
  LoginPageController* LoginPage() const;
  // The live main menu; nullptr while there is none.
  MainMenuController* MainMenu() const;
  // No transition runs and the loading cover has gone: the player can touch
  // the screen.
  bool CoverIsDown() const;

 private:
  void BuildServices();
  void SignUp();
  GameplayControllerNew& OpenRound(int freeLetterDraw);
};

}  // namespace zr::testing
