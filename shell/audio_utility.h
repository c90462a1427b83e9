#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine/component.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "shell/audio_assets.h"

namespace zr {

// The audio service: music from a playlist in random order, faded out over
// the last seconds of each song and faded in at the start of the next, and
// short effects by name on a small pool of sources. It keeps the player's
// two volume settings in the preferences ("BGMUSIC_VOLUME_ADJUSTMENT",
// "SFXMUSIC_VOLUME_ADJUSTMENT").
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). Awake creates the music source and the effect pool (at least one
// source); Start applies the stored settings and starts a random song.
// Fades follow game time, so a paused game holds a fade where it is; while
// one runs the service wants every frame (Component::SetWantsFrames).
class AudioUtility : public Component {
 public:
  static inline AudioUtility* Instance = nullptr;

  static constexpr float maxBGVolume = 0.9f;
  static constexpr float maxSFXVolume = 0.6f;

  AudioUtility(AudioOutput& output, Preferences& preferences, Random& random, AudioAssets assets);

  std::unique_ptr<SoundSource> bgMusic1;
  std::vector<std::unique_ptr<SoundSource>> sfxAudioSources;
  std::vector<std::shared_ptr<const SoundClip>> staticClips;
  std::vector<std::shared_ptr<const SoundClip>> staticSFXs;
  // A request to fade the current song out early and go on to the next.
  bool forceFade = false;
  // True while a new song fades in.
  bool isFaded = false;
  float bgVolumeAdjustment = maxBGVolume;
  float sfxVolumeAdjustment = maxSFXVolume;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Plays an effect whose clip name contains `key` (exact case; one of several
  // matches at random) on the first idle source of the pool, or on the first
  // source when all play. `timedDelay` > 0 starts it that many seconds later.
  // No match: nothing plays.
  void PlaySFX(const std::string& key, float timedDelay);
  // Store and apply a setting from 0 to 1 (values outside are clamped). The
  // music change applies at once, cutting a fade short.
  void ChangeBGMusicVolume(float change);
  void ChangeSFXVolume(float change);
  float GetBGMusicVolume() const { return bgVolumeAdjustment; }
  float GetSFXVolume() const { return sfxVolumeAdjustment; }
  // Starts a random song of the playlist (the last one may come again).
  void PlayNextSong();

 private:
  // True while it fades the song out.
  bool FadeOutAtSongEnd(float dt);
  void FadeOutForced(float dt);
  void FadeIn(float dt);
  void StartFadedSong();
  void LowerMusic(float dt);
  SoundSource& PickEffectSource();

  AudioOutput& _output;
  Preferences& _preferences;
  Random& _random;
  int _sourceCount;
};

}  // namespace zr
