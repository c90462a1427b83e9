#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/preferences.h"

namespace zr {

// One local preference: its key and the value a read gives when it is absent.
// The value type is the stored type, so ReadPref/WritePref below cannot read a
// key with another type than it is written with, nor pass another default.
template <typename T>
struct PrefKey {
  std::string_view name;
  T defaultValue;
};

using TextPrefKey = PrefKey<std::string_view>;
using IntPrefKey = PrefKey<std::int32_t>;
using FloatPrefKey = PrefKey<float>;

// Every key the game keeps on the device.
namespace PrefKeys {

// The 5-character account ID of this device's player; empty means no account yet.
inline constexpr TextPrefKey AccountId{"ACCOUNT_ID", ""};
// 1: colour-vision palette; any other value: normal colours.
inline constexpr IntPrefKey IsColorVision{"IS_COLOR_VISION", 0};
// Music and sound-effect volume settings, 0 to 1.
inline constexpr FloatPrefKey BgMusicVolumeAdjustment{"BGMUSIC_VOLUME_ADJUSTMENT", 0.5f};
inline constexpr FloatPrefKey SfxMusicVolumeAdjustment{"SFXMUSIC_VOLUME_ADJUSTMENT", 0.5f};
// 0 until the tutorial has been opened once on this device.
inline constexpr IntPrefKey HasShowTutorial{"HAS_SHOW_TUTORIAL", 0};
// Challenge rounds finished on this device.
inline constexpr IntPrefKey TotalChallenges{"TOTAL_CHALLENGES", 0};
// Coin adverts the player may still watch today.
inline constexpr IntPrefKey RemainingCoinAds{"REMAINING_COIN_ADS", 0};
// The local midnight that began the day of the last allowance renewal, as the
// JSON text of a local date-time; empty: never renewed.
inline constexpr TextPrefKey LastCoinReset{"LAST_COIN_RESET", ""};
// The last advert that restarted the interstitial spacing, as the JSON text of
// a local date-time; empty: no interstitial ever requested.
inline constexpr TextPrefKey LastAdWatched{"LAST_AD_WATCHED", ""};
// Themes the player has been told about; -1 so the first catalogue counts as new.
inline constexpr IntPrefKey TotalThemes{"TOTAL_THEMES", -1};

using AnyPrefKey = std::variant<TextPrefKey, IntPrefKey, FloatPrefKey>;

inline constexpr std::array<AnyPrefKey, 10> All{
    AccountId,      IsColorVision,    BgMusicVolumeAdjustment, SfxMusicVolumeAdjustment,
    HasShowTutorial, TotalChallenges, RemainingCoinAds,        LastCoinReset,
    LastAdWatched,  TotalThemes,
};

}  // namespace PrefKeys

inline std::string ReadPref(const Preferences& preferences, TextPrefKey key) {
  return preferences.GetString(key.name, key.defaultValue);
}

inline std::int32_t ReadPref(const Preferences& preferences, IntPrefKey key) {
  return preferences.GetInt(key.name, key.defaultValue);
}

inline float ReadPref(const Preferences& preferences, FloatPrefKey key) {
  return preferences.GetFloat(key.name, key.defaultValue);
}

inline void WritePref(Preferences& preferences, TextPrefKey key, std::string_view value) {
  preferences.SetString(key.name, value);
}

inline void WritePref(Preferences& preferences, IntPrefKey key, std::int32_t value) {
  preferences.SetInt(key.name, value);
}

inline void WritePref(Preferences& preferences, FloatPrefKey key, float value) {
  preferences.SetFloat(key.name, value);
}

}  // namespace zr
