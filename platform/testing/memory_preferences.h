#pragma once

#include "platform/preference_map.h"
#include "platform/preferences.h"

namespace zr {

// Preferences kept in memory only, with the file store's semantics: a read of
// another type than the stored one gives the default.
class MemoryPreferences : public Preferences {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;

  void SetString(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;

  // Everything stored, for tests that check what the game wrote.
  const PreferenceMap& Values() const { return _values; }

 private:
  PreferenceMap _values;
};

}  // namespace zr
