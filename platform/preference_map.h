#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace zr {

// The values of a preferences store by key, each of one type. Every backend
// keeps its values in one of these, so all share one reading rule.
using PreferenceValue = std::variant<std::string, std::int32_t, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// The stored value when it is of type T; the default when the key is absent or
// holds another type. Nothing is converted: an int 1 does not read as a float.
template <typename T>
T ReadPreference(const PreferenceMap& values, std::string_view key, T defaultValue) {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return defaultValue;
}

// Stores `value` under `key`, replacing any value of any type.
inline void WritePreference(PreferenceMap& values, std::string_view key, PreferenceValue value) {
  values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace zr
