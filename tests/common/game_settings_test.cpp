/*
 * Checks how the settings file is read and what replaces the parts that cannot be used. The tests
 * write JSON into a temporary folder or read the shipped file, load it while the log is captured,
 * and compare the fields with the defaults. A file that cannot be read as a JSON object gives the
 * defaults and one log line. A bad value costs only its own field, and its log line names the key.
 */
#include "common/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"

namespace zr {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  // `folder` is already set here, although it is declared further down, because members are built
  // before the constructor's body runs.
  GameSettingsTest() { std::filesystem::create_directories(folder); }
  ~GameSettingsTest() override { std::filesystem::remove_all(folder); }

  // Replaces the file on each call, so a loop can write one case after another. The stream is a
  // temporary and closes at the end of its statement, so the text is written out before the path
  // is returned.
  std::filesystem::path Write(const std::string& text) {
    const auto file = folder / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

  // The test's name is part of the folder's name, so tests run side by side do not delete each
  // other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zirurize-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// Compares field by field. A field added to GameSettings must be added here too, or a difference
// in it goes unnoticed.
bool SameSettings(const GameSettings& a, const GameSettings& b) {
  return a.advertSdkKey == b.advertSdkKey && a.coinAdUnitId == b.coinAdUnitId &&
         a.multiplierAdUnitId == b.multiplierAdUnitId && a.interstitialAdUnitId == b.interstitialAdUnitId &&
         a.privacyPolicyLink == b.privacyPolicyLink && a.termsLink == b.termsLink && a.gameWebLink == b.gameWebLink;
}

TEST_F(GameSettingsTest, TheShippedFileHoldsTheDefaultsInTheirForms) {
  LogCapture log;
  const GameSettings shipped = LoadGameSettings(std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets/settings.json");
  // The message after the check is built only when the check fails, and then the log has a first
  // line to show.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_TRUE(SameSettings(shipped, DefaultGameSettings()));
  // Loading checks each form, so a default that broke one would be logged
  // above; the units must also differ, or one service would take another's events.
  EXPECT_NE(shipped.coinAdUnitId, shipped.multiplierAdUnitId);
  EXPECT_NE(shipped.coinAdUnitId, shipped.interstitialAdUnitId);
  EXPECT_NE(shipped.multiplierAdUnitId, shipped.interstitialAdUnitId);
}

TEST_F(GameSettingsTest, GoodValuesReplaceTheDefaults) {
  // 86 characters are accepted; a later test shows that 85 are not.
  const std::string key(86, 'k');
  const auto file = Write(R"({"advertSdkKey": ")" + key + R"(",
    "coinAdUnitId": "0123456789abcdef", "multiplierAdUnitId": "fedcba9876543210",
    "interstitialAdUnitId": "00000000ffffffff", "privacyPolicyLink": "https://a.test/p",
    "termsLink": "http://a.test/t", "gameWebLink": "https://a.test", "somethingElse": 3})");
  LogCapture log;
  const GameSettings settings = LoadGameSettings(file);
  // The extra key "somethingElse" is passed over without a log line, and a link may be http as
  // well as https.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(settings.advertSdkKey, key);
  EXPECT_EQ(settings.coinAdUnitId, "0123456789abcdef");
  EXPECT_EQ(settings.multiplierAdUnitId, "fedcba9876543210");
  EXPECT_EQ(settings.interstitialAdUnitId, "00000000ffffffff");
  EXPECT_EQ(settings.privacyPolicyLink, "https://a.test/p");
  EXPECT_EQ(settings.termsLink, "http://a.test/t");
  EXPECT_EQ(settings.gameWebLink, "https://a.test");
}

TEST_F(GameSettingsTest, AMissingOrBrokenFileGivesTheDefaultsWithOneLogLine) {
  // The three texts are an object cut short, valid JSON that is not an object, and nothing at all.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"not JSON", "{\"advertSdkKey\": "},
      {"an array", "[1, 2]"},
      {"empty", ""},
  };
  for (const auto& [name, text] : cases) {
    // A new capture on each pass starts the count from zero.
    LogCapture log;
    EXPECT_TRUE(SameSettings(LoadGameSettings(Write(text)), DefaultGameSettings())) << name;
    EXPECT_EQ(log.Lines().size(), 1u) << name;
  }
  LogCapture log;
  EXPECT_TRUE(SameSettings(LoadGameSettings(folder / "absent.json"), DefaultGameSettings()));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(GameSettingsTest, ABadValueKeepsOnlyItsOwnDefault) {
  struct Case {
    const char* key;
    std::string json;  // the value as it stands in the file
    // A pointer to member lets a row of the table name the field it is about, so one loop can
    // check fields of different names.
    std::string GameSettings::*field;
  };
  // The first key is one character short, while the second has the full 86 but ends in a character
  // that is not allowed. The unit ids fail on capitals, on 15 digits in place of 16 and on being a
  // number, and the links on their scheme or on null.
  const std::vector<Case> cases{
      {"advertSdkKey", "\"" + std::string(85, 'k') + "\"", &GameSettings::advertSdkKey},
      {"advertSdkKey", "\"" + std::string(85, 'k') + "!\"", &GameSettings::advertSdkKey},
      {"coinAdUnitId", "\"0123456789ABCDEF\"", &GameSettings::coinAdUnitId},
      {"multiplierAdUnitId", "\"0123456789abcde\"", &GameSettings::multiplierAdUnitId},
      {"interstitialAdUnitId", "12345", &GameSettings::interstitialAdUnitId},
      {"privacyPolicyLink", "\"javascript:alert(1)\"", &GameSettings::privacyPolicyLink},
      {"termsLink", "\"file:///etc/passwd\"", &GameSettings::termsLink},
      {"gameWebLink", "null", &GameSettings::gameWebLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.json);
    // A good value beside the bad one still counts.
    const bool aboutGameLink = c.field == &GameSettings::gameWebLink;
    // The good value goes under another key than the bad one, so the object never holds the same
    // key twice.
    const std::string goodKey = aboutGameLink ? "termsLink" : "gameWebLink";
    const auto file = Write(std::string("{\"") + c.key + "\": " + c.json + ", \"" + goodKey + "\": \"https://good.test\"}");
    LogCapture log;
    const GameSettings settings = LoadGameSettings(file);
    EXPECT_EQ(settings.*c.field, DefaultGameSettings().*c.field);
    EXPECT_EQ(aboutGameLink ? settings.termsLink : settings.gameWebLink, "https://good.test");
    // Exactly one line also shows that the good neighbour was accepted without complaint.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.key), std::string::npos) << log.Lines()[0];
  }
}

}  // namespace
}  // namespace zr
