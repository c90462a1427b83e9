#pragma once

#include <filesystem>
#include <string_view>

#include "platform/preference_map.h"
#include "platform/preferences.h"

namespace zr {

// Preferences kept in "preferences.json" in a folder the caller gives (the
// user's data folder in the game, a temporary folder in tests).
//
// The file is a JSON object; each value is tagged with its type
// ({"type": "int", "value": 1}), so a read of another type gives the default
// even after a restart. Every Set of a new value rewrites the file
// atomically: a crash or a failed write keeps the previous file whole. A Set
// of the value the file already holds writes nothing. A failed write is logged and the
// value stays readable for the rest of the run.
//
// Loading: a missing file is a fresh install. A file that cannot be read or is
// not a valid preferences file is logged, renamed to
// "preferences.json.corrupt-<UTC time>" with its bytes unchanged, and the store
// starts on defaults. If it cannot be moved aside, nothing is saved during the
// run, so the old bytes are never overwritten.
class FilePreferences : public Preferences {
 public:
  static constexpr std::string_view FileName = "preferences.json";

  explicit FilePreferences(const std::filesystem::path& folder);

  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;

  void SetString(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;

 private:
  void Load();
  void SetAside(std::string_view problem);
  void Set(std::string_view key, PreferenceValue value);

  std::filesystem::path _file;
  PreferenceMap _values;
  // Set when a bad file could not be moved aside: saving would destroy it.
  bool _saveBlocked = false;
  // Set while the file lacks values because a save failed.
  bool _unsaved = false;
};

}  // namespace zr
