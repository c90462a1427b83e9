#include "app/app_settings.h"

#include <map>

namespace zr {
namespace {

const std::map<std::string, Difficulty>& DifficultyNames() {
  static const std::map<std::string, Difficulty> names{
      {"easy", Difficulty::Easy}, {"medium", Difficulty::Medium}, {"hard", Difficulty::Hard}};
  return names;
}

const std::map<std::string, RoundType>& RoundTypeNames() {
  static const std::map<std::string, RoundType> names{{"daily", RoundType::Daily},
                                                      {"challenge", RoundType::Challenge}};
  return names;
}

template <class T>
bool Lookup(const std::map<std::string, T>& names, const std::string& text, T& out) {
  auto found = names.find(text);
  if (found == names.end()) return false;
  out = found->second;
  return true;
}

}  // namespace

ParsedSettings ParseAppSettings(const std::vector<std::string>& arguments,
                                const std::filesystem::path& defaultAssetsFolder) {
  AppSettings settings;
  settings.assetsFolder = defaultAssetsFolder;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      settings.showHelp = true;
      continue;
    }
    if (i + 1 >= arguments.size()) return {std::nullopt, "missing value after " + flag};
    const std::string& value = arguments[++i];
    if (flag == "--data") {
      settings.dataFolder = value;
    } else if (flag == "--assets") {
      settings.assetsFolder = value;
    } else if (flag == "--round") {
      if (!Lookup(RoundTypeNames(), value, settings.roundType))
        return {std::nullopt, "--round takes daily or challenge, not " + value};
    } else if (flag == "--difficulty") {
      if (!Lookup(DifficultyNames(), value, settings.difficulty))
        return {std::nullopt, "--difficulty takes easy, medium or hard, not " + value};
    } else {
      return {std::nullopt, "unknown flag " + flag};
    }
  }
  return {settings, ""};
}

std::string AppUsage() {
  return "Usage: zirurize [flags]\n"
         "  --round daily|challenge       the round to play (default daily)\n"
         "  --difficulty easy|medium|hard (default medium)\n"
         "  --data FOLDER                 where preferences and records live\n"
         "                                (default $XDG_DATA_HOME/zirurize or ~/.local/share/zirurize)\n"
         "  --assets FOLDER               the shipped data (default: the built-in assets folder)\n"
         "  --help                        this text\n";
}

}  // namespace zr
