#pragma once

#include <filesystem>
#include <string>

namespace zr {

// Configuration the game reads at start-up: the advert mediation SDK key and
// ad unit identifiers, and the web links it shows or shares. The shipped
// values are in assets/settings.json; the same values are the defaults.
struct GameSettings {
  // 86 characters of [A-Za-z0-9-_].
  std::string advertSdkKey;
  // 16 lower-case hexadecimal digits each.
  std::string coinAdUnitId;
  std::string multiplierAdUnitId;
  std::string interstitialAdUnitId;
  // http or https addresses.
  std::string privacyPolicyLink;
  std::string termsLink;
  std::string gameWebLink;
};

// The documented defaults (the values assets/settings.json ships).
GameSettings DefaultGameSettings();

// Reads a JSON object with the keys "advertSdkKey", "coinAdUnitId",
// "multiplierAdUnitId", "interstitialAdUnitId", "privacyPolicyLink",
// "termsLink" and "gameWebLink". A missing, unreadable or non-object file
// gives the defaults with one log line; a missing key keeps its default
// silently; a value of the wrong type or form keeps its default with a log
// line naming the key. Never throws.
GameSettings LoadGameSettings(const std::filesystem::path& file);

}  // namespace zr
