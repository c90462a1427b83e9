#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// What the command line asks of this run. Every flag has a default, so the
// game starts with none.
struct AppSettings {
  // Where preferences and the document store live; empty: the user's data folder.
  std::filesystem::path dataFolder;
  // Where the shipped data (word lists) is.
  std::filesystem::path assetsFolder;
  // The document store's file; empty: "documents.db" in the data folder.
  std::filesystem::path storeFile;
  // The store server to play on ("http://HOST:PORT"); empty: the embedded store.
  std::string serverUrl;
  // Set by --round or --difficulty: once logged in, start that round at once
  // instead of opening the main menu.
  bool roundRequested = false;
  RoundType roundType = RoundType::Daily;
  Difficulty difficulty = Difficulty::Medium;
  // Play one round in the terminal instead of the window (nothing is recorded).
  bool terminal = false;
  // The operator's statistics page on the store file instead of the game.
  bool statistics = false;
  // Rounds open on the keyboard grid board instead of the tile-drag board.
  bool gridBoard = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool showHelp = false;
  // Exit once the first frame is on screen: start-up time can be measured.
  bool quitAfterFirstFrame = false;
};

// The parsed settings, or an error text naming the bad argument.
struct ParsedSettings {
  std::optional<AppSettings> settings;
  std::string error;
};

ParsedSettings ParseAppSettings(const std::vector<std::string>& arguments,
                                const std::filesystem::path& defaultAssetsFolder);

// The text of --help.
std::string AppUsage();

}  // namespace zr
