#include "app/app_settings.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(AppSettings, DefaultsNeedNoFlags) {
  ParsedSettings parsed = ParseAppSettings({}, "/assets");
  ASSERT_TRUE(parsed.settings);
  EXPECT_EQ(parsed.settings->roundType, RoundType::Daily);
  EXPECT_EQ(parsed.settings->difficulty, Difficulty::Medium);
  EXPECT_EQ(parsed.settings->assetsFolder, "/assets");
  EXPECT_TRUE(parsed.settings->dataFolder.empty());
  EXPECT_TRUE(parsed.settings->storeFile.empty());
  EXPECT_FALSE(parsed.settings->roundRequested);
  EXPECT_FALSE(parsed.settings->terminal);
  EXPECT_FALSE(parsed.settings->gridBoard);
  EXPECT_FALSE(parsed.settings->quitAfterFirstFrame);
  EXPECT_EQ(parsed.settings->windowWidth, 540);
  EXPECT_EQ(parsed.settings->windowHeight, 960);
}

TEST(AppSettings, ReadsEveryFlag) {
  ParsedSettings parsed = ParseAppSettings(
      {"--round", "challenge", "--difficulty", "hard", "--data", "/d", "--assets", "/a", "--store", "/s.db",
       "--terminal", "--window", "720x1280", "--name", "ZOE", "--quit-after-first-frame", "--board", "grid"},
      "/x");
  ASSERT_TRUE(parsed.settings);
  EXPECT_TRUE(parsed.settings->roundRequested);
  EXPECT_TRUE(parsed.settings->terminal);
  EXPECT_TRUE(parsed.settings->quitAfterFirstFrame);
  EXPECT_TRUE(parsed.settings->gridBoard);
  EXPECT_EQ(parsed.settings->storeFile, "/s.db");
  EXPECT_EQ(parsed.settings->windowWidth, 720);
  EXPECT_EQ(parsed.settings->windowHeight, 1280);
  EXPECT_EQ(parsed.settings->playerName, "ZOE");
  EXPECT_EQ(ParseAppSettings({"--name", "Zo\xC3\xAB \xC3\x9Cnal \xE2\x9C\x93"}, "/x").settings->playerName,
            "Zo\xC3\xAB \xC3\x9Cnal \xE2\x9C\x93")
      << "UTF-8 names of up to 16 characters are taken";
  EXPECT_EQ(ParseAppSettings({"--account", " ab12c"}, "/x").settings->accountID, "AB12C");
  EXPECT_EQ(parsed.settings->roundType, RoundType::Challenge);
  EXPECT_EQ(parsed.settings->difficulty, Difficulty::Hard);
  EXPECT_EQ(parsed.settings->dataFolder, "/d");
  EXPECT_EQ(parsed.settings->assetsFolder, "/a");
}

TEST(AppSettings, BadArgumentsAreNamedInTheError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentions;
  };
  const Case cases[] = {
      {{"--difficulty", "brutal"}, "brutal"},
      {{"--round", "weekly"}, "weekly"},
      {{"--board", "chess"}, "tiles or grid"},
      {{"--difficulty"}, "missing value after --difficulty"},
      {{"--fullscreen", "1"}, "unknown flag --fullscreen"},
      {{"--window", "540"}, "WIDTHxHEIGHT"},
      {{"--window", "540x960x2"}, "540x960x2"},
      {{"--window", "10x10"}, "10x10"},
      {{"--name", "ABCDEFGHIJKLMNOPQ"}, "longer than 16 characters"},
      {{"--name", "Caf\xE9"}, "not UTF-8"},        // Latin-1, not UTF-8
      {{"--name", "ZO\xC3"}, "not UTF-8"},         // cut in the middle of a character
      {{"--name", "ZOE\tX"}, "control character"},
      {{"--account", "AB12"}, "5-character account ID"},
      {{"--new-account", "--account", "AB12C"}, "exclude each other"},
      {{"--data", "--round", "daily"}, "--data needs a value, not --round"},
      {{"--store", ""}, "--store needs a value, not an empty text"},
      {{"--assets", "--help"}, "--assets needs a value"},
      {{"--name", "--terminal"}, "--name needs a value"},
  };
  for (const Case& c : cases) {
    ParsedSettings parsed = ParseAppSettings(c.arguments, "/a");
    EXPECT_FALSE(parsed.settings) << "expected a refusal for " << c.arguments.front();
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
        << "expected the error to mention \"" << c.mentions << "\", got \"" << parsed.error << "\"";
  }
}

}  // namespace
}  // namespace zr
