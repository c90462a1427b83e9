#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zr {

// A sound loaded from a file. Its name is the file name without folder and
// extension ("ui_click_2"); the game finds effects by that name.
class SoundClip {
 public:
  virtual ~SoundClip() = default;
  virtual const std::string& Name() const = 0;
  // Length in seconds.
  virtual float Length() const = 0;
};

// One voice that plays one clip at a time. Main thread only.
// Contract: Play restarts the current clip from its beginning; PlayDelayed
// starts it after `seconds` of real time (a later Play or PlayDelayed replaces
// a pending start); SetClip stops what was playing. Volume is 0 ... 1 and
// applies at once, also to a clip already playing.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual void SetClip(std::shared_ptr<const SoundClip> clip) = 0;
  virtual std::shared_ptr<const SoundClip> Clip() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  virtual void Play() = 0;
  virtual void PlayDelayed(float seconds) = 0;
  // True from Play (or from a pending delayed start) until the clip ends.
  virtual bool IsPlaying() const = 0;
  // Play position in seconds within the clip; 0 when nothing plays.
  virtual float Time() const = 0;
};

// The device's sound output.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // nullptr when the file is missing or cannot be decoded (logged).
  virtual std::shared_ptr<const SoundClip> LoadClip(const std::filesystem::path& file) = 0;
  // A long clip (music) played from its file as it goes, never decoded whole:
  // quick to open and small in memory. An output may play one stream at a
  // time; a stream started on one source stops the stream of another.
  // nullptr when the file is missing or cannot be read as sound (logged).
  virtual std::shared_ptr<const SoundClip> OpenStream(const std::filesystem::path& file) { return LoadClip(file); }
  // A short clip whose decoding may wait until start-up is over (or until it
  // is first played or measured): start-up does not wait for it. nullptr when
  // the file is missing (logged); one that turns out undecodable plays nothing
  // and logs that then.
  virtual std::shared_ptr<const SoundClip> LoadClipLater(const std::filesystem::path& file) { return LoadClip(file); }
  virtual std::unique_ptr<SoundSource> CreateSource() = 0;
};

}  // namespace zr
