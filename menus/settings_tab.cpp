/*
 * Keeps the controls in step with the stored colour-vision preference and the current volumes, and
 * passes the player's changes on to the preferences or AudioUtility.
 */
#include "menus/settings_tab.h"

#include "common/preference_keys.h"
#include "shell/audio_utility.h"
#include "words/result_palette.h"

namespace zr {

void SettingsTab::SwitchToTab() {
  UpdateTileImageColors();
  ToggleColorVision();
  SetBGMSlider();
  SetSFXSlider();
}

void SettingsTab::UpdateTileImageColors() {
  const bool colorVision = IsColorVision(_preferences);
  if (auto* tile = correctTileImage.Get()) tile->SetColor(*ResultColor(Correctness::Correct, colorVision));
  if (auto* tile = existsTileImage.Get()) tile->SetColor(*ResultColor(Correctness::Exists, colorVision));
}

// Changes no setting: it only matches the tick to the stored preference. The flip is in
// TapColorVisionToggle.
void SettingsTab::ToggleColorVision() {
  if (auto* tick = toggleImage.Get()) tick->SetActive(IsColorVision(_preferences));
}

void SettingsTab::SetBGMSlider() {
  if (auto* slider = bgmSlider.Get(); slider != nullptr && AudioUtility::Instance != nullptr) {
    // A notifying set would run ChangeBGMSlider and send the same volume straight back.
    slider->SetValueWithoutNotify(AudioUtility::Instance->bgVolumeAdjustment);
  }
}

void SettingsTab::SetSFXSlider() {
  if (auto* slider = sfxSlider.Get(); slider != nullptr && AudioUtility::Instance != nullptr) {
    slider->SetValueWithoutNotify(AudioUtility::Instance->sfxVolumeAdjustment);
  }
}

void SettingsTab::TapColorVisionToggle() {
  // Written first, because both refreshes below read the preference. If it reads as on, 0 is
  // stored, and the tick then disappears.
  WritePref(_preferences, PrefKeys::IsColorVision, IsColorVision(_preferences) ? 0 : 1);
  UpdateTileImageColors();
  ToggleColorVision();
}

void SettingsTab::ChangeBGMSlider(float value) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->ChangeBGMusicVolume(value);
}

void SettingsTab::ChangeSFXSlider(float value) {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->ChangeSFXVolume(value);
}

}  // namespace zr
