#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/audio.h"

struct Mix_Chunk;

namespace zr {

class SdlSoundSource;

// Sound on SDL2_mixer. Every clip is decoded into memory when loaded (effects
// and the short music tracks alike) and every source is a mixer channel of
// its own, so the game's per-frame volume changes apply to music as well.
// Without a sound device the output plays into SDL's silent driver, keeping
// every timing (lengths, positions, the ends of songs), after one log line.
// Delayed starts are started by Pump, which the frame loop calls every frame.
// The output must outlive its sources. Main thread only.
class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override;

  // True when no real device could be opened (silent driver or nothing).
  bool IsSilent() const { return _silent; }

  std::shared_ptr<const SoundClip> LoadClip(const std::filesystem::path& file) override;
  std::unique_ptr<SoundSource> CreateSource() override;

  void Pump();
  // Real microseconds until the next delayed start; empty when none waits.
  std::optional<std::int64_t> MicrosUntilNextStart() const;

 private:
  friend class SdlSoundSource;
  using TimePoint = std::chrono::steady_clock::time_point;

  bool Open();
  void Forget(SdlSoundSource* source) { _sources.erase(source); }

  bool _open = false;
  bool _silent = false;
  int _frequency = 44100;
  int _channels = 2;
  int _bytesPerSample = 2;
  int _allocated = 0;
  int _nextChannel = 0;
  std::set<SdlSoundSource*> _sources;
};

}  // namespace zr
