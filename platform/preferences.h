#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/change_notifier.h"

namespace zr {

// The device's persistent key-value store: texts, 32-bit integers and 32-bit
// floats by key. Every read passes a default; a key that is absent, or that holds
// a value of another type than asked for, reads as that default. Writes are
// kept at once; callers never flush. Main thread only.
//
// A screen that shows a setting observes it (ObserveChanges) rather than
// reading it again every frame: every accepted Set tells the observers the
// key, after the value is readable.
class Preferences {
 public:
  virtual ~Preferences() = default;

  [[nodiscard]] Subscription ObserveChanges(std::function<void(std::string_view key)> changed) {
    return _changes.Subscribe([changed = std::move(changed)](const std::string& key) { changed(key); });
  }

  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;

  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;

 protected:
  // Each backend calls this once a Set has been accepted.
  void NotifyChanged(std::string_view key) const { _changes.Notify(std::string(key)); }

 private:
  ChangeNotifier<std::string> _changes;
};

}  // namespace zr
