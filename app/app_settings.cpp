/*
 * Turns the argument list into an AppSettings, or stops at the first bad argument with a text
 * about it. Each argument is tried as a switch and then as a flag whose value is the next
 * argument, which SetValue checks and stores. Flags apply from left to right, so a repeated flag
 * replaces its earlier value. Flags are not checked against each other.
 */
#include "app/app_settings.h"

#include <cstdio>
#include <map>
#include <set>

#include "platform/store/remote/http_client.h"

namespace zr {
namespace {

// Built on the first call and kept for the rest of the run, so returning a reference is sound.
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

// Writes `width` and `height` only when the whole text is good; otherwise the settings keep their
// earlier size.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char separator = 0, extra = 0;
  // The fourth conversion is there to catch trailing text: "540x960" gives 3, "540x960p" gives 4
  // and "540" gives 1.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &separator, &h, &extra) != 3 || separator != 'x') return false;
  // Both limits are allowed values, and a negative number falls under the lower one.
  if (w < 100 || h < 100 || w > 8000 || h > 8000) return false;
  width = w;
  height = h;
  return true;
}

// Must list the same flags as SetValue. One left out here is reported as unknown; one listed here
// but not handled there would take its value and change nothing, without an error.
bool TakesValue(const std::string& flag) {
  static const std::set<std::string> flags{"--data",  "--assets",     "--board",  "--store",
                                           "--round", "--difficulty", "--window", "--server"};
  return flags.contains(flag);
}

// The match is exact, so "Easy" is not found; `out` then keeps what it held.
template <class T>
bool Lookup(const std::map<std::string, T>& names, const std::string& text, T& out) {
  auto found = names.find(text);
  if (found == names.end()) return false;
  out = found->second;
  return true;
}

// Flags without a value; false for any other text.
bool SetSwitch(const std::string& flag, AppSettings& settings) {
  // Only sets the field and parsing goes on, so a bad argument after --help still ends in an
  // error.
  if (flag == "--help" || flag == "-h") settings.showHelp = true;
  else if (flag == "--terminal") settings.terminal = true;
  else if (flag == "--statistics") settings.statistics = true;
  else if (flag == "--quit-after-first-frame") settings.quitAfterFirstFrame = true;
  else return false;
  return true;
}

// Applies a flag that takes a value; the error text, or empty.
std::string SetValue(const std::string& flag, const std::string& value, AppSettings& settings) {
  if (flag == "--data") {
    settings.dataFolder = value;
  } else if (flag == "--assets") {
    settings.assetsFolder = value;
  } else if (flag == "--board") {
    if (value != "tiles" && value != "grid") return "--board takes tiles or grid, not " + value;
    // The value is one of the two words by now, so "tiles" also undoes an earlier "--board grid".
    settings.gridBoard = value == "grid";
  } else if (flag == "--store") {
    settings.storeFile = value;
  } else if (flag == "--server") {
    // Parsed as a check only; the settings carry the text as it was given.
    if (!ServerAddress::Parse(value)) return "--server takes http://HOST:PORT, not " + value;
    settings.serverUrl = value;
  } else if (flag == "--round") {
    if (!Lookup(RoundTypeNames(), value, settings.roundType)) return "--round takes daily or challenge, not " + value;
    // The difficulty is left alone, so "--round challenge" by itself asks for a medium challenge.
    // In the same way "--difficulty hard" by itself asks for a hard daily round.
    settings.roundRequested = true;
  } else if (flag == "--difficulty") {
    if (!Lookup(DifficultyNames(), value, settings.difficulty))
      return "--difficulty takes easy, medium or hard, not " + value;
    settings.roundRequested = true;
  } else if (flag == "--window") {
    if (!ParseWindowSize(value, settings.windowWidth, settings.windowHeight))
      return "--window takes WIDTHxHEIGHT (each 100 to 8000), not " + value;
  }
  return "";
}

}  // namespace

ParsedSettings ParseAppSettings(const std::vector<std::string>& arguments,
                                const std::filesystem::path& defaultAssetsFolder) {
  // Filled locally, so an error return hands out no half-filled settings.
  AppSettings settings;
  settings.assetsFolder = defaultAssetsFolder;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (SetSwitch(flag, settings)) continue;
    if (!TakesValue(flag)) return {std::nullopt, "unknown flag " + flag};
    // For the last argument i + 1 equals the size, so this test must stand before the read below.
    if (i + 1 >= arguments.size()) return {std::nullopt, "missing value after " + flag};
    // Steps onto the value, and the loop's own step then reaches the next flag: in "--board grid
    // --help" the flags are read at 0 and 2.
    const std::string& value = arguments[++i];
    // "--data --round daily" would otherwise take "--round" as a folder.
    if (value.empty() || value.starts_with("--"))
      return {std::nullopt, flag + " needs a value, not " + (value.empty() ? "an empty text" : value)};
    if (std::string error = SetValue(flag, value, settings); !error.empty()) return {std::nullopt, error};
  }
  return {settings, ""};
}

// The defaults are written out as plain text here, so a change to those in AppSettings must be
// repeated by hand.
std::string AppUsage() {
  return "Usage: zirurize [flags]\n"
         "  (no flags: the game in a window, starting at the login page: register a name on\n"
         "   the first start, logged in on the next ones, then the main menu)\n"
         "  --round daily|challenge       once logged in, start this round at once (default daily)\n"
         "  --difficulty easy|medium|hard once logged in, start a round of this difficulty at once (default medium)\n"
         "  --board tiles|grid            play on the tile-drag board (default) or the keyboard grid board\n"
         "  --terminal                    play one round in the terminal instead (nothing is recorded)\n"
         "  --statistics                  the operator's statistics page on the store file: counts of\n"
         "                                the accounts and a look-up by ID or part of a name (reads only)\n"
         "  --window WIDTHxHEIGHT         window size in points (default 540x960)\n"
         "  --data FOLDER                 where preferences and records live\n"
         "                                (default $XDG_DATA_HOME/zirurize or ~/.local/share/zirurize)\n"
         "  --store FILE                  the document store's file (default documents.db in the data folder)\n"
         "  --server http://HOST:PORT     play on the shared store server (offline copy and queue in the data\n"
         "                                folder's remote-cache.db, the device secret in device-secret)\n"
         "  --assets FOLDER               the shipped data (default: the built-in assets folder)\n"
         "  --quit-after-first-frame      exit as soon as the first frame is shown (to time start-up)\n"
         "  --help                        this text\n";
}

}  // namespace zr
