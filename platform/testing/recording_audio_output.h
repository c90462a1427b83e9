#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"

namespace zr {

// A clip that is only a name and a length.
class RecordingSoundClip : public SoundClip {
 public:
  RecordingSoundClip(std::string name, float length) : _name(std::move(name)), _length(length) {}
  const std::string& Name() const override { return _name; }
  float Length() const override { return _length; }

 private:
  std::string _name;
  float _length;
};

// One start of a clip on some source of the recording output.
struct PlayRecord {
  std::size_t source;  // index in RecordingAudioOutput::Sources()
  std::string clip;
  float delay = 0;  // PlayDelayed's seconds; 0 for Play
};

// One source of the recording output. Nothing plays: the position moves only
// when a test advances it (RecordingAudioOutput::Advance) or sets it.
class RecordingSoundSource : public SoundSource {
 public:
  // What the game asked of this source, in order.
  struct Call {
    enum class Kind { SetClip, Play, PlayDelayed };
    Kind kind;
    std::string clip;  // the source's clip name at the call ("" for none)
    float delay = 0;   // PlayDelayed's seconds
  };

  // Starts go to `played` too, which the output shares among its sources.
  RecordingSoundSource(std::size_t index, std::shared_ptr<std::vector<PlayRecord>> played)
      : _index(index), _played(std::move(played)) {}

  void SetClip(std::shared_ptr<const SoundClip> clip) override;
  std::shared_ptr<const SoundClip> Clip() const override { return _clip; }
  void SetVolume(float volume) override { _volume = volume; }
  float Volume() const override { return _volume; }
  void Play() override;
  void PlayDelayed(float seconds) override;
  bool IsPlaying() const override { return _playing; }
  float Time() const override { return _playing ? _position : 0; }

  const std::vector<Call>& Calls() const { return _calls; }
  std::string ClipName() const { return _clip ? _clip->Name() : ""; }
  // Seconds until a delayed start begins; 0 when none is pending.
  float PendingDelay() const { return _pendingDelay; }

  // Moves a pending start and the play position on; the clip stops at its end.
  void Advance(float seconds);
  // Puts the play position at `seconds` (the clip keeps playing).
  void SetTime(float seconds) { _position = seconds; }
  // The clip stops, as at its end or when the device drops the sound.
  void Stop();

 private:
  void Record(Call::Kind kind, float delay);

  std::size_t _index;
  std::shared_ptr<std::vector<PlayRecord>> _played;
  std::shared_ptr<const SoundClip> _clip;
  std::vector<Call> _calls;
  float _volume = 1;
  float _position = 0;
  float _pendingDelay = 0;
  bool _playing = false;
};

// An audio output for tests: clips come from a table of file names a test
// fills in, sources record what they were asked and are kept here after the
// game lets them go, so a test can read them at any time.
class RecordingAudioOutput : public AudioOutput {
 public:
  // A clip as a game asset would load: `name` with a length in seconds.
  static std::shared_ptr<const SoundClip> MakeClip(std::string name, float length = 1);

  // LoadClip of a file with this file name (folder ignored) gives a clip of
  // that length named by the file's stem; files not in the table are taken
  // as undecodable (nullptr).
  void AddFile(const std::string& fileName, float length) { _files[fileName] = length; }
  std::shared_ptr<const SoundClip> LoadClip(const std::filesystem::path& file) override;
  // Both as LoadClip, each also noted in a list of its own.
  std::shared_ptr<const SoundClip> OpenStream(const std::filesystem::path& file) override;
  std::shared_ptr<const SoundClip> LoadClipLater(const std::filesystem::path& file) override;
  std::unique_ptr<SoundSource> CreateSource() override;

  // Every file asked for, in order, whichever way it was loaded.
  const std::vector<std::filesystem::path>& LoadRequests() const { return _loadRequests; }
  // The files opened as streams, and those left to decode later.
  const std::vector<std::filesystem::path>& StreamRequests() const { return _streamRequests; }
  const std::vector<std::filesystem::path>& LaterRequests() const { return _laterRequests; }
  // The sources in creation order.
  const std::vector<std::shared_ptr<RecordingSoundSource>>& Sources() const { return _sources; }
  RecordingSoundSource& Source(std::size_t index) const { return *_sources.at(index); }
  // Every start on every source, in the order asked.
  const std::vector<PlayRecord>& Played() const { return *_played; }
  // Advances every source.
  void Advance(float seconds);

 private:
  std::map<std::string, float> _files;
  std::vector<std::filesystem::path> _loadRequests;
  std::vector<std::filesystem::path> _streamRequests;
  std::vector<std::filesystem::path> _laterRequests;
  std::vector<std::shared_ptr<RecordingSoundSource>> _sources;
  std::shared_ptr<std::vector<PlayRecord>> _played = std::make_shared<std::vector<PlayRecord>>();
};

}  // namespace zr
