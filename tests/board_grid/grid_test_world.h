#pragma once

#include <algorithm>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_clock.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/recording_audio_output.h"
#include "platform/testing/seeded_random.h"
#include "shell/audio_utility.h"
#include "common/preference_keys.h"

namespace zr::testing {

// The grid board's pieces on their own: an engine on a 100 fps virtual clock
// (10 ms frames, so 0.4 s steps fall on frames), the preferences, and an
// audio service whose only effect is "key_click". Pieces are built under
// `screen`, a full canvas.
struct GridTestWorld {
  static constexpr int FramesPerSecond = 100;

  GridTestWorld() {
    GameObject& services = engine.CreateObject("Services");
    AudioAssets assets;
    assets.effects.push_back(RecordingAudioOutput::MakeClip("key_click", 0.1f));
    services.AddComponent<AudioUtility>(audio, preferences, random, assets);
    screen.AddComponent<Canvas>();
  }

  void SetColorVision(bool on) { WritePref(preferences, PrefKeys::IsColorVision, on ? 1 : 0); }

  int Played(std::string_view clip) const {
    const auto& played = audio.Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [clip](const PlayRecord& record) {
      return record.clip == clip;
    }));
  }

  MemoryPreferences preferences;
  SeededRandom random{3};
  RecordingAudioOutput audio;
  VirtualFrameClock frames{FramesPerSecond};
  Engine engine{frames};
  GameObject& screen = engine.CreateObject("Screen");
};

}  // namespace zr::testing
