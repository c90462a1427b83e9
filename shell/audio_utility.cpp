#include "shell/audio_utility.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "common/preference_keys.h"

namespace zr {

namespace {

// A setting from 0 to 1; a damaged preferences file must not push a source
// past full volume (NaN counts as silence).
float ClampSetting(float change) { return change >= 0 ? std::min(change, 1.0f) : 0.0f; }

}  // namespace

AudioUtility::AudioUtility(AudioOutput& output, Preferences& preferences, Random& random, AudioAssets assets)
    : staticClips(std::move(assets.music)),
      staticSFXs(std::move(assets.effects)),
      _output(output),
      _preferences(preferences),
      _random(random),
      _sourceCount(assets.sourceCount) {}

void AudioUtility::Awake() {
  Instance = this;
  bgMusic1 = _output.CreateSource();
  // Effects need somewhere to play even when the assets name no sources.
  for (int i = 0; i < std::max(1, _sourceCount); ++i) sfxAudioSources.push_back(_output.CreateSource());
}

void AudioUtility::Start() {
  ChangeBGMusicVolume(ReadPref(_preferences, PrefKeys::BgMusicVolumeAdjustment));
  ChangeSFXVolume(ReadPref(_preferences, PrefKeys::SfxMusicVolumeAdjustment));
  PlayNextSong();
}

void AudioUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AudioUtility::ChangeBGMusicVolume(float change) {
  change = ClampSetting(change);
  WritePref(_preferences, PrefKeys::BgMusicVolumeAdjustment, change);
  bgVolumeAdjustment = change;
  bgMusic1->SetVolume(change * maxBGVolume);
}

void AudioUtility::ChangeSFXVolume(float change) {
  change = ClampSetting(change);
  WritePref(_preferences, PrefKeys::SfxMusicVolumeAdjustment, change);
  sfxVolumeAdjustment = change;
  for (auto& source : sfxAudioSources) source->SetVolume(change * maxSFXVolume);
}

void AudioUtility::PlayNextSong() {
  if (staticClips.empty()) return;
  int index = _random.Range(0, static_cast<int>(staticClips.size()));
  bgMusic1->SetClip(staticClips[static_cast<std::size_t>(index)]);
  bgMusic1->Play();
}

void AudioUtility::Update() {
  auto dt = static_cast<float>(engine().DeltaTime());
  bool fading = false;
  if (bgMusic1->Clip() && !isFaded && !forceFade) {
    fading = FadeOutAtSongEnd(dt);
  } else if (forceFade) {
    FadeOutForced(dt);
    fading = true;
  }
  if (isFaded) FadeIn(dt);
  // A fade moves the volume every frame: a front-end that sleeps while
  // nothing moves keeps the frames coming until it ends.
  SetWantsFrames(fading || isFaded);
}

bool AudioUtility::FadeOutAtSongEnd(float dt) {
  // A song that stopped before its fade finished (the game was paused while
  // the sound played on) would otherwise leave the music silent for good.
  if (!bgMusic1->IsPlaying()) {
    StartFadedSong();
    return true;
  }
  if (bgMusic1->Clip()->Length() - bgMusic1->Time() >= 5) return false;
  LowerMusic(dt);
  if (bgMusic1->Volume() <= 0.05f * bgVolumeAdjustment) StartFadedSong();
  return true;
}

void AudioUtility::FadeOutForced(float dt) {
  LowerMusic(dt);
  if (bgMusic1->Volume() <= 0.1f * bgVolumeAdjustment) StartFadedSong();
}

void AudioUtility::FadeIn(float dt) {
  float full = maxBGVolume * bgVolumeAdjustment;
  float volume = bgMusic1->Volume() + 0.5f * bgVolumeAdjustment * dt;
  if (volume >= full) {
    volume = full;
    isFaded = false;
  }
  bgMusic1->SetVolume(volume);
}

void AudioUtility::LowerMusic(float dt) { bgMusic1->SetVolume(bgMusic1->Volume() - 0.5f * bgVolumeAdjustment * dt); }

void AudioUtility::StartFadedSong() {
  forceFade = false;
  isFaded = true;
  bgMusic1->SetVolume(0.1f * bgVolumeAdjustment);
  PlayNextSong();
}

void AudioUtility::PlaySFX(const std::string& key, float timedDelay) {
  std::vector<std::shared_ptr<const SoundClip>> matches;
  for (const auto& clip : staticSFXs) {
    if (clip && clip->Name().find(key) != std::string::npos) matches.push_back(clip);
  }
  if (matches.empty()) return;
  auto pick = static_cast<std::size_t>(_random.Range(0, static_cast<int>(matches.size())));
  SoundSource& source = PickEffectSource();
  source.SetClip(matches[pick]);
  if (timedDelay > 0) {
    source.PlayDelayed(timedDelay);
  } else {
    source.Play();
  }
}

SoundSource& AudioUtility::PickEffectSource() {
  for (auto& source : sfxAudioSources) {
    if (!source->IsPlaying()) return *source;
  }
  return *sfxAudioSources.front();
}

}  // namespace zr
