#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/file_preferences.h"
#include "common/preference_keys.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

// The game's table of local preferences: key, stored type, value on a fresh install.
struct ExpectedKey {
  std::string_view name;
  std::variant<std::string, std::int32_t, float> freshValue;
};

const ExpectedKey Expected[] = {
    {"ACCOUNT_ID", std::string()},           {"IS_COLOR_VISION", 0},
    {"BGMUSIC_VOLUME_ADJUSTMENT", 0.5f},     {"SFXMUSIC_VOLUME_ADJUSTMENT", 0.5f},
    {"HAS_SHOW_TUTORIAL", 0},                {"TOTAL_CHALLENGES", 0},
    {"REMAINING_COIN_ADS", 0},               {"LAST_COIN_RESET", std::string()},
    {"LAST_AD_WATCHED", std::string()},      {"TOTAL_THEMES", -1},
};

// What ReadPref gives for a key, in the type the key declares.
std::variant<std::string, std::int32_t, float> Read(const Preferences& preferences, const PrefKeys::AnyPrefKey& key) {
  return std::visit([&](const auto& typed) -> std::variant<std::string, std::int32_t, float> {
    return ReadPref(preferences, typed);
  }, key);
}

std::string_view NameOf(const PrefKeys::AnyPrefKey& key) {
  return std::visit([](const auto& typed) { return typed.name; }, key);
}

TEST(PreferenceKeysTest, AFreshInstallReadsEveryDefaultOfTheTable) {
  TempFolder folder;
  const FilePreferences preferences(folder.Path());
  ASSERT_EQ(PrefKeys::All.size(), std::size(Expected));
  for (std::size_t i = 0; i < PrefKeys::All.size(); ++i) {
    EXPECT_EQ(NameOf(PrefKeys::All[i]), Expected[i].name);
    EXPECT_EQ(Read(preferences, PrefKeys::All[i]), Expected[i].freshValue)
        << Expected[i].name << ": wrong type or default";
  }
}

TEST(PreferenceKeysTest, TypedAccessorsStoreUnderTheKeyInItsType) {
  TempFolder folder;
  {
    FilePreferences preferences(folder.Path());
    WritePref(preferences, PrefKeys::TotalChallenges, 3);
    WritePref(preferences, PrefKeys::SfxMusicVolumeAdjustment, 0.75f);
    WritePref(preferences, PrefKeys::AccountId, "AB12C");
  }
  const FilePreferences preferences(folder.Path());
  // Read back through the raw interface: the accessors must use the table's names and types.
  EXPECT_EQ(preferences.GetInt("TOTAL_CHALLENGES", 0), 3);
  EXPECT_EQ(preferences.GetFloat("SFXMUSIC_VOLUME_ADJUSTMENT", 0.0f), 0.75f);
  EXPECT_EQ(preferences.GetString("ACCOUNT_ID", ""), "AB12C");
}

}  // namespace
}  // namespace zr
