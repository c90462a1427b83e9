#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace zr {

// The clips the audio service plays: the music playlist and the effects
// (found by name), and how many effect sources it keeps.
struct AudioAssets {
  std::vector<std::shared_ptr<const SoundClip>> music;
  std::vector<std::shared_ptr<const SoundClip>> effects;
  int sourceCount = 4;
};

// Loads every file of `soundsFolder`/music and `soundsFolder`/effects, in
// file-name order, through `output`: music as streams, effects decoded once
// start-up is over (AudioOutput::OpenStream, LoadClipLater). A missing or
// empty folder gives an empty list; a file that cannot be loaded is skipped
// (the backend logs it).
AudioAssets LoadAudioAssets(AudioOutput& output, const std::filesystem::path& soundsFolder, int sourceCount = 4);

}  // namespace zr
