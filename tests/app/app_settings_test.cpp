/*
 * Feeds argument lists to the settings parser and checks both outcomes: settings filled from
 * defaults and flags, or no settings and an error text. The parser gets the default assets folder
 * as its second argument, so the tests need no real folders.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(AppSettings, DefaultsNeedNoFlags) {
  ParsedSettings parsed = ParseAppSettings({}, "/assets");
  // The settings are optional, and the lines below dereference them, so the test must stop here if
  // they are missing.
  ASSERT_TRUE(parsed.settings);
  EXPECT_EQ(parsed.settings->roundType, RoundType::Daily);
  EXPECT_EQ(parsed.settings->difficulty, Difficulty::Medium);
  EXPECT_EQ(parsed.settings->assetsFolder, "/assets");
  EXPECT_TRUE(parsed.settings->dataFolder.empty());
  EXPECT_TRUE(parsed.settings->storeFile.empty());
  EXPECT_FALSE(parsed.settings->roundRequested);
  EXPECT_FALSE(parsed.settings->terminal);
  EXPECT_FALSE(parsed.settings->statistics);
  EXPECT_FALSE(parsed.settings->gridBoard);
  EXPECT_FALSE(parsed.settings->quitAfterFirstFrame);
  EXPECT_EQ(parsed.settings->windowWidth, 540);
  EXPECT_EQ(parsed.settings->windowHeight, 960);
}

TEST(AppSettings, ReadsEveryFlag) {
  // Each value differs from its default, so a flag that is accepted but ignored still fails a
  // check. "--assets" also has to win over the "/x" passed as the default.
  ParsedSettings parsed = ParseAppSettings(
      {"--round", "challenge", "--difficulty", "hard", "--data", "/d", "--assets", "/a", "--store", "/s.db",
       "--terminal", "--window", "720x1280", "--quit-after-first-frame", "--board", "grid", "--statistics",
       "--server", "http://127.0.0.1:8080"},
      "/x");
  ASSERT_TRUE(parsed.settings);
  EXPECT_TRUE(parsed.settings->roundRequested);
  EXPECT_TRUE(parsed.settings->terminal);
  EXPECT_TRUE(parsed.settings->statistics);
  EXPECT_TRUE(parsed.settings->quitAfterFirstFrame);
  EXPECT_TRUE(parsed.settings->gridBoard);
  EXPECT_EQ(parsed.settings->storeFile, "/s.db");
  EXPECT_EQ(parsed.settings->serverUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(parsed.settings->windowWidth, 720);
  EXPECT_EQ(parsed.settings->windowHeight, 1280);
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
  // Some of these look almost right. "540x960x2" begins with a valid size, "10x10" has the right
  // form, and port 99999 is above the highest possible 65535. "--data --round daily" must not take
  // "--round" as a folder name: a flag in the place of a value is refused.
  const Case cases[] = {
      {{"--difficulty", "brutal"}, "brutal"},
      {{"--round", "weekly"}, "weekly"},
      {{"--board", "chess"}, "tiles or grid"},
      {{"--difficulty"}, "missing value after --difficulty"},
      {{"--fullscreen", "1"}, "unknown flag --fullscreen"},
      {{"--window", "540"}, "WIDTHxHEIGHT"},
      {{"--window", "540x960x2"}, "540x960x2"},
      {{"--window", "10x10"}, "10x10"},
      {{"--name", "ZOE"}, "unknown flag --name"},
      {{"--data", "--round", "daily"}, "--data needs a value, not --round"},
      {{"--store", ""}, "--store needs a value, not an empty text"},
      {{"--assets", "--help"}, "--assets needs a value"},
      {{"--window", "--terminal"}, "--window needs a value"},
      {{"--server", "https://example:443"}, "http://HOST:PORT"},
      {{"--server", "http://127.0.0.1:99999"}, "99999"},
      {{"--server", "http://127.0.0.1"}, "http://HOST:PORT"},
  };
  for (const Case& c : cases) {
    ParsedSettings parsed = ParseAppSettings(c.arguments, "/a");
    // The first argument labels the failure, so each case needs at least one.
    EXPECT_FALSE(parsed.settings) << "expected a refusal for " << c.arguments.front();
    // Looks for a fragment only, so the rest of the message can be reworded without breaking the
    // test. The fragment is the offending text or the form that was expected.
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
        << "expected the error to mention \"" << c.mentions << "\", got \"" << parsed.error << "\"";
  }
}

}  // namespace
}  // namespace zr
