#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "words/difficulty.h"
#include "words/round_type.h"

namespace zr {

// What the command line asks of this run. Every flag has a default, so the
// game starts with none.
struct AppSettings {
  // Where preferences and the document store live; empty: the user's data folder.
  std::filesystem::path dataFolder;
  // Where the shipped data (word lists) is.
  std::filesystem::path assetsFolder;
  RoundType roundType = RoundType::Daily;
  Difficulty difficulty = Difficulty::Medium;
  bool showHelp = false;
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
