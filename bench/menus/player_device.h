#pragma once

#include <memory>

#include "app/game_services.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_document_store.h"
#include "platform/testing/device_doubles.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/seeded_random.h"
#include "shell/player_sign_up.h"

namespace zr {

// A player's device, with the real services on the memory store
// and the doubles.
struct PlayerDevice : DeviceDoubles {
  FakeClock clock;
  MemoryPreferences preferences;
  SeededRandom random{5};
  VirtualFrameClock frames{60};
  Engine engine{frames};
  std::unique_ptr<MemoryDocumentStore> store = std::make_unique<MemoryDocumentStore>(engine.MainThread());
  GamePlatform platform{*store,
                        preferences,
                        clock,
                        random,
                        audio,
                        clipboard,
                        shareSheet,
                        screenCapture,
                        webLinks,
                        adverts,
                        notifications,
                        facebook,
                        apple,
                        googlePlay,
                        DefaultGameSettings(),
                        AudioAssets{},
                        {},
                        "CRANE\nPLANET\n",
                        "CRANE\nPLANET\nSLATE\n",
                        DigitGrouping{}};
  // Declared last because it is built from the engine and the platform, and so destroyed first,
  // while everything they refer to still exists.
  GameServices services = CreateGameServices(engine, platform);

  // Signed up as "Sixteen Chars Ab" unless `signUp` is false (a first start).
  explicit PlayerDevice(bool signUp = true) {
    engine.RunFrames(1);
    if (!signUp) return;
    int loads = 0;
    SignUpNewPlayer("Sixteen Chars Ab", [&loads] { ++loads; }, {});
    // Ends at the third call of the callback, or after 600 frames if fewer come.
    for (int frame = 0; frame < 600 && loads < 3; ++frame) engine.Step();
  }
};

}  // namespace zr
