/*
 * Supplies the game's settings from built-in defaults, overridden field by field from a JSON file.
 * LoadGameSettings starts with the defaults and returns them untouched if the file cannot be
 * opened or does not hold an object. Otherwise ReadField replaces each field whose value passes
 * its check, so one bad value does not discard the others.
 */
#include "common/game_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace zr {

namespace {

using Check = std::function<bool(const std::string&)>;

// The characters are taken as unsigned char because std::isalnum is undefined for the negative
// values a plain char can hold.
bool IsSdkKey(const std::string& value) {
  return value.size() == 86 && std::all_of(value.begin(), value.end(), [](unsigned char c) {
           return std::isalnum(c) != 0 || c == '-' || c == '_';
         });
}

// Capital A to F fail the check, so an identifier must already be in lower case.
bool IsAdUnitId(const std::string& value) {
  return value.size() == 16 && std::all_of(value.begin(), value.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool IsWebLink(const std::string& value) {
  const bool https = value.starts_with("https://") && value.size() > 8;
  const bool http = value.starts_with("http://") && value.size() > 7;
  return https || http;
}

// Replaces `field` with the file's value of `key` when it is a text that
// passes `valid`; otherwise keeps the default (logged unless simply absent).
void ReadField(const nlohmann::json& object, const char* key, const Check& valid, std::string& field) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  // The type is tested first because get<std::string>() throws on a number or any other non-text
  // value.
  if (!found->is_string() || !valid(found->get<std::string>())) {
    Log(std::string("settings: bad value for \"") + key + "\"; using the default");
    return;
  }
  field = found->get<std::string>();
}

}  // namespace

// These values do not pass through the checks ReadField applies, so a changed default must keep
// the right form by itself.
GameSettings DefaultGameSettings() {
  GameSettings settings;
  // Stand-ins for the desktop's house adverts: not a vendor's key. A build
  // that uses a real mediation service ships its own settings file.
  settings.advertSdkKey = "ZirurizeHouseAdvertsDesktopStandIn-not-a-vendor-key_replace-with-the-mediation-key-001";
  settings.coinAdUnitId = "c0a1d5e7f0000001";
  settings.multiplierAdUnitId = "a1b2c3d4e5000002";
  settings.interstitialAdUnitId = "e1f2a3b4c5000003";
  settings.privacyPolicyLink = "https://zirurize.example/privacy-policy";
  settings.termsLink = "https://zirurize.example/terms-and-conditions";
  settings.gameWebLink = "https://zirurize.example";
  return settings;
}

GameSettings LoadGameSettings(const std::filesystem::path& file) {
  GameSettings settings = DefaultGameSettings();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log("settings: cannot read " + file.string() + "; using the defaults");
    return settings;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value. That is not an object, so the
  // next test catches it together with arrays and bare values.
  const nlohmann::json object = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) {
    Log("settings: " + file.string() + " is not a JSON object; using the defaults");
    return settings;
  }
  ReadField(object, "advertSdkKey", IsSdkKey, settings.advertSdkKey);
  ReadField(object, "coinAdUnitId", IsAdUnitId, settings.coinAdUnitId);
  ReadField(object, "multiplierAdUnitId", IsAdUnitId, settings.multiplierAdUnitId);
  ReadField(object, "interstitialAdUnitId", IsAdUnitId, settings.interstitialAdUnitId);
  ReadField(object, "privacyPolicyLink", IsWebLink, settings.privacyPolicyLink);
  ReadField(object, "termsLink", IsWebLink, settings.termsLink);
  ReadField(object, "gameWebLink", IsWebLink, settings.gameWebLink);
  return settings;
}

}  // namespace zr
