/*
 * Turns two sound folders into clip lists. Each folder is listed and sorted, then every path goes
 * through a loader chosen by the caller.
 */
#include "shell/audio_assets.h"

#include <algorithm>
#include <system_error>

namespace zr {

namespace {

// Regular files of `folder` by file name; none when it is missing or unreadable.
std::vector<std::filesystem::path> SoundFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code overloads report failure without throwing; a failed open or step ends the loop
  // and keeps the paths found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory iteration has no specified order, so sorting keeps the list the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

template <class Load>
std::vector<std::shared_ptr<const SoundClip>> LoadClips(const std::filesystem::path& folder, Load load) {
  std::vector<std::shared_ptr<const SoundClip>> clips;
  for (const auto& file : SoundFiles(folder)) {
    // A null clip means the load failed; it is dropped here.
    if (auto clip = load(file)) clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace

AudioAssets LoadAudioAssets(AudioOutput& output, const std::filesystem::path& soundsFolder, int sourceCount) {
  AudioAssets assets;
  assets.music = LoadClips(soundsFolder / "music", [&](const auto& file) { return output.OpenStream(file); });
  assets.effects = LoadClips(soundsFolder / "effects", [&](const auto& file) { return output.LoadClipLater(file); });
  assets.sourceCount = sourceCount;
  return assets;
}

}  // namespace zr
