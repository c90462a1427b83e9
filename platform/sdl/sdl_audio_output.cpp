/*
 * Plays sound effects on mixer channels and music on the mixer's single stream. The output opens
 * the device and makes clips and sources; a source owns one channel for its effects and borrows
 * the stream through _streamOwner, which names the source whose music is on it. Playing a stream
 * takes it from the source that had it. Delayed starts and postponed decoding do not happen by
 * themselves: they wait for Pump and DecodeWaiting, though a clip that is needed sooner decodes on
 * the spot.
 */
#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace zr {

namespace {

constexpr int kFrequency = 44100;
// A starting number: CreateSource asks for more when the sources outgrow it.
constexpr int kInitialChannels = 16;
// Every sound of the game is mono: mixing in mono halves the work and the
// decoded effects (the device spreads it over its speakers).
constexpr int kChannels = 1;
// The mixer wakes once per buffer: 46 ms of sound each time keeps the idle
// cost of decoding the streamed music low, and is still prompt for a click.
constexpr int kBufferSamples = 2048;

}  // namespace

// A clip decoded into memory (now, or when first needed), or a stream read
// from its file as it plays.
class SdlSoundClip final : public SoundClip {
 public:
  // These three small types pick the constructor, and with it how the clip gets its sound.
  struct Decoded {
    Mix_Chunk* chunk;
  };
  struct Later {
    std::filesystem::path file;
  };
  struct Stream {
    Mix_Music* music;
  };

  // Marked as decoded from the start, so Decode leaves the given chunk alone.
  SdlSoundClip(std::string name, float bytesPerSecond, Decoded decoded)
      : _name(std::move(name)), _bytesPerSecond(bytesPerSecond), _chunk(decoded.chunk), _decoded(true) {
    _length = ChunkLength();
  }
  // The length is unknown until Decode has run, which is why Length calls it first.
  SdlSoundClip(std::string name, float bytesPerSecond, Later later)
      : _name(std::move(name)), _bytesPerSecond(bytesPerSecond), _file(std::move(later.file)) {}
  SdlSoundClip(std::string name, Stream stream) : _name(std::move(name)), _stream(stream.music), _decoded(true) {
    // The mixer reports a negative duration when it cannot tell, which becomes 0 here.
    _length = static_cast<float>(std::max(0.0, Mix_MusicDuration(_stream)));
  }
  // A clip holds a chunk or a stream, not both; the mixer accepts null for the other.
  ~SdlSoundClip() override {
    Mix_FreeChunk(_chunk);
    Mix_FreeMusic(_stream);
  }
  SdlSoundClip(const SdlSoundClip&) = delete;
  SdlSoundClip& operator=(const SdlSoundClip&) = delete;

  const std::string& Name() const override { return _name; }
  float Length() const override {
    Decode();
    return _length;
  }
  bool IsStream() const { return _stream != nullptr; }
  Mix_Music* Music() const { return _stream; }
  // nullptr when the file could not be decoded.
  Mix_Chunk* Chunk() const {
    Decode();
    return _chunk;
  }
  void Decode() const {
    if (_decoded) return;
    // Set before the attempt, so a file that fails is tried and logged once, not on every use. The
    // clip then stays without a chunk and has a length of 0.
    _decoded = true;
    _chunk = Mix_LoadWAV(_file.string().c_str());
    if (_chunk == nullptr) Log("Sound " + _file.string() + " could not be decoded: " + Mix_GetError());
    _length = ChunkLength();
  }

 private:
  // With 16-bit mono at 44100 Hz a second takes 88200 bytes, so a chunk of 44100 bytes lasts half
  // a second.
  float ChunkLength() const { return _chunk != nullptr ? static_cast<float>(_chunk->alen) / _bytesPerSecond : 0; }

  std::string _name;
  float _bytesPerSecond = 1;
  std::filesystem::path _file;
  Mix_Music* _stream = nullptr;
  // Decoded on first need: main thread only, like the rest of the output.
  mutable Mix_Chunk* _chunk = nullptr;
  mutable float _length = 0;
  mutable bool _decoded = false;
};

// One mixer channel, or the music stream while it plays a stream. Times are
// real time from the steady clock.
class SdlSoundSource final : public SoundSource {
 public:
  SdlSoundSource(SdlAudioOutput& output, int channel) : _output(output), _channel(channel) { ApplyVolume(); }
  // Stop comes first because it needs to know whether this source holds the stream. Forget then
  // takes it out of the set that Pump walks, which holds plain pointers.
  ~SdlSoundSource() override {
    Stop();
    _output.Forget(this);
  }
  SdlSoundSource(const SdlSoundSource&) = delete;
  SdlSoundSource& operator=(const SdlSoundSource&) = delete;

  // Playback ends before the old clip is let go, since this may be its last owner. A clip of
  // another class turns into null here, and Play then does nothing.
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
    if (_clip->IsStream()) {
      // Ownership is taken before the volume is applied, because ApplyVolume touches the music
      // volume only for the owner. From here on the previous owner counts as not playing.
      _output._streamOwner = this;
      ApplyVolume();
      if (Mix_PlayMusic(_clip->Music(), 0) != 0) {
        Log("Music " + _clip->Name() + " could not be played: " + Mix_GetError());
        _output._streamOwner = nullptr;
        return;
      }
    } else {
      Mix_Chunk* chunk = _clip->Chunk();
      if (chunk == nullptr) return;
      Mix_PlayChannel(_channel, chunk, 0);
    }
    // Reached only when there was something to play: the earlier returns leave the start time
    // empty, so IsPlaying stays false.
    _startedAt = std::chrono::steady_clock::now();
  }
  void PlayDelayed(float seconds) override {
    Stop();
    if (_clip == nullptr) return;
    // Whole microseconds: 0.25 seconds becomes 250000. A negative delay counts as 0 and starts at
    // the next Pump, not inside this call.
    auto delay = std::chrono::microseconds(std::llround(std::max(0.0f, seconds) * 1e6));
    _pendingStart = std::chrono::steady_clock::now() + delay;
  }
  // A source waiting for its delayed start already counts as playing, although its Time is still
  // 0.
  bool IsPlaying() const override { return _pendingStart.has_value() || (_startedAt && Sounding()); }
  float Time() const override {
    if (_pendingStart || !_startedAt || !Sounding()) return 0;
    // The position is the real time since the start, not asked of the mixer, and is capped at the
    // clip's length because the two clocks may drift apart a little.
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
  bool HoldsStream() const { return _output._streamOwner == this; }
  // A stream taken over by another source is no longer this one's.
  bool Sounding() const { return _clip->IsStream() ? HoldsStream() && Mix_PlayingMusic() != 0 : Mix_Playing(_channel) != 0; }
  // The channel belongs to this source and can be halted freely, but the music is halted only by
  // its holder; otherwise stopping one source would silence another's song. Both times are
  // cleared, so a delayed start is cancelled too.
  void Stop() {
    Mix_HaltChannel(_channel);
    if (HoldsStream()) {
      Mix_HaltMusic();
      _output._streamOwner = nullptr;
    }
    _pendingStart.reset();
    _startedAt.reset();
  }
  void ApplyVolume() {
    // Scales 0 to 1 onto the mixer's range, whose top is 128: a volume of 0.5 gives 64.
    int volume = static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME));
    Mix_Volume(_channel, volume);
    if (HoldsStream()) Mix_VolumeMusic(volume);
  }

  SdlAudioOutput& _output;
  int _channel;
  std::shared_ptr<const SdlSoundClip> _clip;
  float _volume = 1;
  std::optional<SdlAudioOutput::TimePoint> _pendingStart;
  std::optional<SdlAudioOutput::TimePoint> _startedAt;
};

SdlAudioOutput::SdlAudioOutput() { _open = Open(); }

// Undoes Open in reverse order, after silencing everything that still plays.
SdlAudioOutput::~SdlAudioOutput() {
  if (!_open) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries the real device first and then a silent driver. It returns false only when both fail;
// loading then gives null clips, while sources can still be created.
bool SdlAudioOutput::Open() {
  Mix_Init(MIX_INIT_OGG);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferSamples) == 0;
  if (!opened) {
    Log(std::string("No sound device (") + SDL_GetError() + "): the game runs silent.");
    _silent = true;
    // The silent driver still consumes sound in real time, so songs end and
    // effects finish as they would out loud.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last argument overwrites a driver already named in the environment, and the subsystem
    // has to be started again to pick it up.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferSamples) == 0;
    if (!opened) return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // The first attempt can succeed with a driver that makes no sound, for instance when the
  // environment asks for one.
  if (driver != nullptr && (std::string(driver) == "dummy" || std::string(driver) == "disk")) _silent = true;
  Uint16 format = 0;
  // Asks what was really opened, since lengths are worked out from these values and not from the
  // requested ones.
  Mix_QuerySpec(&_frequency, &format, &_channels);
  _bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  _allocated = Mix_AllocateChannels(kInitialChannels);
  return true;
}

// Turns a size in the device's format into seconds. Callers use 1 / LengthOf(1) to get the bytes
// per second: 88200 for 16-bit mono at 44100 Hz.
float SdlAudioOutput::LengthOf(std::size_t bytes) const {
  return static_cast<float>(bytes) / static_cast<float>(_frequency * _channels * std::max(1, _bytesPerSample));
}

std::shared_ptr<const SoundClip> SdlAudioOutput::LoadClip(const std::filesystem::path& file) {
  if (!_open) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) {
    Log("Sound " + file.string() + " could not be loaded: " + Mix_GetError());
    return nullptr;
  }
  return std::make_shared<SdlSoundClip>(file.stem().string(), 1 / LengthOf(1), SdlSoundClip::Decoded{chunk});
}

std::shared_ptr<const SoundClip> SdlAudioOutput::OpenStream(const std::filesystem::path& file) {
  if (!_open) return nullptr;
  Mix_Music* music = Mix_LoadMUS(file.string().c_str());
  if (music == nullptr) {
    Log("Music " + file.string() + " could not be opened: " + Mix_GetError());
    return nullptr;
  }
  return std::make_shared<SdlSoundClip>(file.stem().string(), SdlSoundClip::Stream{music});
}

// Checks only that the file exists, so a damaged one still gives a clip and is logged when it is
// decoded.
std::shared_ptr<const SoundClip> SdlAudioOutput::LoadClipLater(const std::filesystem::path& file) {
  if (!_open) return nullptr;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Log("Sound " + file.string() + " could not be loaded: no such file");
    return nullptr;
  }
  auto clip = std::make_shared<SdlSoundClip>(file.stem().string(), 1 / LengthOf(1), SdlSoundClip::Later{file});
  // The list does not keep the clip alive: one dropped before DecodeWaiting is skipped there and
  // costs no decoding.
  _waiting.push_back(clip);
  return clip;
}

void SdlAudioOutput::DecodeWaiting() {
  for (const auto& waiting : _waiting) {
    if (auto clip = waiting.lock()) clip->Decode();
  }
  _waiting.clear();
}

// The stream must not stay with a source that is going away, or _streamOwner would dangle.
void SdlAudioOutput::Forget(SdlSoundSource* source) {
  if (_streamOwner == source) _streamOwner = nullptr;
  _sources.erase(source);
}

std::unique_ptr<SoundSource> SdlAudioOutput::CreateSource() {
  int channel = _nextChannel++;
  // Channel numbers are not reused, so the pool grows with the sources made. It at least doubles:
  // with 16 allocated, channel 16 raises it to 32.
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

// Gives the time to the earliest delayed start: 0 when one is already due, and no value when none
// is waiting. Starts at 5000 and 1200 microseconds from now give 1200.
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
