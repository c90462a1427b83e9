#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace zr {

namespace {

constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 16;

class SdlSoundClip final : public SoundClip {
 public:
  SdlSoundClip(std::string name, Mix_Chunk* chunk, float length) : _name(std::move(name)), _chunk(chunk), _length(length) {}
  ~SdlSoundClip() override { Mix_FreeChunk(_chunk); }
  SdlSoundClip(const SdlSoundClip&) = delete;
  SdlSoundClip& operator=(const SdlSoundClip&) = delete;

  const std::string& Name() const override { return _name; }
  float Length() const override { return _length; }
  Mix_Chunk* Chunk() const { return _chunk; }

 private:
  std::string _name;
  Mix_Chunk* _chunk;
  float _length;
};

}  // namespace

// One mixer channel. Times are real time from the steady clock.
class SdlSoundSource final : public SoundSource {
 public:
  SdlSoundSource(SdlAudioOutput& output, int channel) : _output(output), _channel(channel) { ApplyVolume(); }
  ~SdlSoundSource() override {
    Mix_HaltChannel(_channel);
    _output.Forget(this);
  }
  SdlSoundSource(const SdlSoundSource&) = delete;
  SdlSoundSource& operator=(const SdlSoundSource&) = delete;

  void SetClip(std::shared_ptr<const SoundClip> clip) override {
    Stop();
    _clip = std::dynamic_pointer_cast<const SdlSoundClip>(std::move(clip));
  }
  std::shared_ptr<const SoundClip> Clip() const override { return _clip; }
  void SetVolume(float volume) override {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
  }
  float Volume() const override { return _volume; }

  void Play() override {
    Stop();
    if (_clip == nullptr) return;
    Mix_PlayChannel(_channel, _clip->Chunk(), 0);
    _startedAt = std::chrono::steady_clock::now();
  }
  void PlayDelayed(float seconds) override {
    Stop();
    if (_clip == nullptr) return;
    auto delay = std::chrono::microseconds(std::llround(std::max(0.0f, seconds) * 1e6));
    _pendingStart = std::chrono::steady_clock::now() + delay;
  }
  bool IsPlaying() const override { return _pendingStart.has_value() || (_startedAt && Mix_Playing(_channel) != 0); }
  float Time() const override {
    if (_pendingStart || !_startedAt || Mix_Playing(_channel) == 0) return 0;
    std::chrono::duration<float> played = std::chrono::steady_clock::now() - *_startedAt;
    return std::min(played.count(), _clip->Length());
  }

  // The frame loop's turn: a delayed start that is due begins now.
  void StartIfDue(SdlAudioOutput::TimePoint now) {
    if (!_pendingStart || now < *_pendingStart) return;
    _pendingStart.reset();
    Play();
  }
  std::optional<SdlAudioOutput::TimePoint> PendingStart() const { return _pendingStart; }

 private:
  void Stop() {
    Mix_HaltChannel(_channel);
    _pendingStart.reset();
    _startedAt.reset();
  }
  void ApplyVolume() { Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME))); }

  SdlAudioOutput& _output;
  int _channel;
  std::shared_ptr<const SdlSoundClip> _clip;
  float _volume = 1;
  std::optional<SdlAudioOutput::TimePoint> _pendingStart;
  std::optional<SdlAudioOutput::TimePoint> _startedAt;
};

SdlAudioOutput::SdlAudioOutput() { _open = Open(); }

SdlAudioOutput::~SdlAudioOutput() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open() {
  Mix_Init(MIX_INIT_OGG);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) == 0;
  if (!opened) {
    Log(std::string("No sound device (") + SDL_GetError() + "): the game runs silent.");
    _silent = true;
    // The silent driver still consumes sound in real time, so songs end and
    // effects finish as they would out loud.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) == 0;
    if (!opened) return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && (std::string(driver) == "dummy" || std::string(driver) == "disk")) _silent = true;
  Uint16 format = 0;
  Mix_QuerySpec(&_frequency, &format, &_channels);
  _bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  _allocated = Mix_AllocateChannels(kInitialChannels);
  return true;
}

std::shared_ptr<const SoundClip> SdlAudioOutput::LoadClip(const std::filesystem::path& file) {
  if (!_open) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) {
    Log("Sound " + file.string() + " could not be loaded: " + Mix_GetError());
    return nullptr;
  }
  float bytesPerSecond = static_cast<float>(_frequency * _channels * std::max(1, _bytesPerSample));
  float length = static_cast<float>(chunk->alen) / bytesPerSecond;
  return std::make_shared<SdlSoundClip>(file.stem().string(), chunk, length);
}

std::unique_ptr<SoundSource> SdlAudioOutput::CreateSource() {
  int channel = _nextChannel++;
  if (_open && channel >= _allocated) _allocated = Mix_AllocateChannels(std::max(_allocated * 2, channel + 1));
  auto source = std::make_unique<SdlSoundSource>(*this, channel);
  _sources.insert(source.get());
  return source;
}

void SdlAudioOutput::Pump() {
  auto now = std::chrono::steady_clock::now();
  // A start may not create or destroy sources, so the set is stable here.
  for (SdlSoundSource* source : _sources) source->StartIfDue(now);
}

std::optional<std::int64_t> SdlAudioOutput::MicrosUntilNextStart() const {
  std::optional<std::int64_t> earliest;
  auto now = std::chrono::steady_clock::now();
  for (const SdlSoundSource* source : _sources) {
    auto start = source->PendingStart();
    if (!start) continue;
    auto micros = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(*start - now).count());
    if (!earliest || micros < *earliest) earliest = micros;
  }
  return earliest;
}

}  // namespace zr
