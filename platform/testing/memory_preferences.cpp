/*
 * Forwards typed reads and writes to the preference-map helpers over one shared map. Each setter
 * stores the value before it notifies, so code that reacts to the change already reads the new
 * value.
 */
#include "platform/testing/memory_preferences.h"

namespace zr {

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  // The default becomes an owning std::string, so the helper reads for the string type and the
  // result doesn't borrow the caller's buffer.
  return ReadPreference(_values, key, std::string(defaultValue));
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return ReadPreference(_values, key, defaultValue);
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
  return ReadPreference(_values, key, defaultValue);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  WritePreference(_values, key, std::string(value));
  NotifyChanged(key);
}

void MemoryPreferences::SetInt(std::string_view key, std::int32_t value) {
  WritePreference(_values, key, value);
  NotifyChanged(key);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  WritePreference(_values, key, value);
  NotifyChanged(key);
}

}  // namespace zr
