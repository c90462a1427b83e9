/*
 * Simulates sound sources and clip loading without a device, driven by a clock the test moves by
 * hand. CreateSource keeps a recording source in the output and gives the game a thin wrapper that
 * forwards to it, so both sides act on the same state. Starts are logged per source and in one
 * list shared by all sources, which preserves their order across sources. Time moves through
 * Advance, which uses up a pending delay before it moves the play position.
 */
#include "platform/testing/recording_audio_output.h"

#include <algorithm>

namespace zr {

namespace {

// The game owns its sources; the output keeps the recording alive past them.
class SharedSource : public SoundSource {
 public:
  explicit SharedSource(std::shared_ptr<RecordingSoundSource> target) : _target(std::move(target)) {}
  void SetClip(std::shared_ptr<const SoundClip> clip) override { _target->SetClip(std::move(clip)); }
  std::shared_ptr<const SoundClip> Clip() const override { return _target->Clip(); }
  void SetVolume(float volume) override { _target->SetVolume(volume); }
  float Volume() const override { return _target->Volume(); }
  void Play() override { _target->Play(); }
  void PlayDelayed(float seconds) override { _target->PlayDelayed(seconds); }
  bool IsPlaying() const override { return _target->IsPlaying(); }
  float Time() const override { return _target->Time(); }

 private:
  std::shared_ptr<RecordingSoundSource> _target;
};

}  // namespace

void RecordingSoundSource::SetClip(std::shared_ptr<const SoundClip> clip) {
  // Stopping first resets the position and any pending delay, so the new clip stays silent until
  // the next start.
  Stop();
  _clip = std::move(clip);
  Record(Call::Kind::SetClip, 0);
}

void RecordingSoundSource::Play() {
  // A start without a clip is still recorded, with an empty clip name, but leaves the source not
  // playing.
  Record(Call::Kind::Play, 0);
  _position = 0;
  _pendingDelay = 0;
  _playing = _clip != nullptr;
}

void RecordingSoundSource::PlayDelayed(float seconds) {
  Record(Call::Kind::PlayDelayed, seconds);
  _position = 0;
  // A negative delay starts at once, while the record above keeps the value as it was passed.
  _pendingDelay = std::max(0.0f, seconds);
  _playing = _clip != nullptr;
}

void RecordingSoundSource::Record(Call::Kind kind, float delay) {
  _calls.push_back({kind, ClipName(), delay});
  // The shared list holds starts only, so clip changes stay in this source's own calls.
  if (kind != Call::Kind::SetClip) _played->push_back({_index, ClipName(), delay});
}

void RecordingSoundSource::Advance(float seconds) {
  if (!_playing) return;
  // The delay takes its share first: with 0.5 pending, Advance(0.75) spends 0.5 on the delay and
  // moves the position by 0.25.
  float delayed = std::min(seconds, _pendingDelay);
  _pendingDelay -= delayed;
  _position += seconds - delayed;
  // The clip can't be null here, because a start sets the playing flag only with a clip and
  // SetClip clears it.
  if (_position >= _clip->Length()) Stop();
}

void RecordingSoundSource::Stop() {
  _playing = false;
  _position = 0;
  _pendingDelay = 0;
}

std::shared_ptr<const SoundClip> RecordingAudioOutput::MakeClip(std::string name, float length) {
  return std::make_shared<RecordingSoundClip>(std::move(name), length);
}

std::shared_ptr<const SoundClip> RecordingAudioOutput::LoadClip(const std::filesystem::path& file) {
  // The request is noted before the look-up, so files missing from the table are listed too.
  _loadRequests.push_back(file);
  auto found = _files.find(file.filename().string());
  if (found == _files.end()) return nullptr;
  return MakeClip(file.stem().string(), found->second);
}

std::shared_ptr<const SoundClip> RecordingAudioOutput::OpenStream(const std::filesystem::path& file) {
  _streamRequests.push_back(file);
  return LoadClip(file);
}

std::shared_ptr<const SoundClip> RecordingAudioOutput::LoadClipLater(const std::filesystem::path& file) {
  _laterRequests.push_back(file);
  return LoadClip(file);
}

std::unique_ptr<SoundSource> RecordingAudioOutput::CreateSource() {
  // The size is read before the new element goes in, so the first source gets index 0 and each
  // index matches its place in the list.
  _sources.push_back(std::make_shared<RecordingSoundSource>(_sources.size(), _played));
  return std::make_unique<SharedSource>(_sources.back());
}

void RecordingAudioOutput::Advance(float seconds) {
  for (auto& source : _sources) source->Advance(seconds);
}

}  // namespace zr
