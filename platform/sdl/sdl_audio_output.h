#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace zr {

class SdlSoundClip;
class SdlSoundSource;

// Sound on SDL2_mixer. Effects are decoded into memory (LoadClip at once,
// LoadClipLater when DecodeWaiting runs or the clip is first needed) and play
// on mixer channels, one per source. Streams (music) play on the mixer's one
// music stream, decoded a little at a time on the mixer's thread as they
// play; the source that started one holds the stream until it stops, and its
// volume, set every frame by the game's fades, goes to the stream. Without a
// sound device the output plays into SDL's silent driver, keeping every
// timing (lengths, positions, the ends of songs), after one log line.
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
  std::shared_ptr<const SoundClip> OpenStream(const std::filesystem::path& file) override;
  std::shared_ptr<const SoundClip> LoadClipLater(const std::filesystem::path& file) override;
  std::unique_ptr<SoundSource> CreateSource() override;

  // Decodes every clip left for later that is still in use.
  void DecodeWaiting();
  bool HasWaiting() const { return !_waiting.empty(); }
  void Pump();
  // Real microseconds until the next delayed start; empty when none waits.
  std::optional<std::int64_t> MicrosUntilNextStart() const;

 private:
  friend class SdlSoundSource;
  using TimePoint = std::chrono::steady_clock::time_point;

  bool Open();
  void Forget(SdlSoundSource* source);
  float LengthOf(std::size_t bytes) const;

  bool _open = false;
  bool _silent = false;
  int _frequency = 44100;
  int _channels = 2;
  int _bytesPerSample = 2;
  int _allocated = 0;
  int _nextChannel = 0;
  std::set<SdlSoundSource*> _sources;
  SdlSoundSource* _streamOwner = nullptr;
  std::vector<std::weak_ptr<const SdlSoundClip>> _waiting;
};

}  // namespace zr
