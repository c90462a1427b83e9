#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/slider.h"
#include "platform/preferences.h"

namespace zr {

// The settings menu's first tab: the colour-vision toggle with two preview
// tiles in the colours the boards will use, and the music and effects
// volumes, applied and stored as the sliders move (AudioUtility::Instance).
class SettingsTab : public Component {
 public:
  explicit SettingsTab(Preferences& preferences) : _preferences(preferences) {}

  Handle<Image> correctTileImage;
  Handle<Image> existsTileImage;
  Handle<GameObject> toggleImage;
  Handle<Slider> bgmSlider;
  Handle<Slider> sfxSlider;

  // Brings every control in line with the stored settings.
  void SwitchToTab();
  void UpdateTileImageColors();
  void ToggleColorVision();
  void SetBGMSlider();
  void SetSFXSlider();
  // Bound to the toggle: colour vision on when it was anything but on.
  void TapColorVisionToggle();
  void ChangeBGMSlider(float value);
  void ChangeSFXSlider(float value);

 private:
  Preferences& _preferences;
};

}  // namespace zr
