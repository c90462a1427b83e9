#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/store/value_node_allocator.h"

namespace zr {

class Value;
using ValueArray = std::vector<Value>;
// Ordered by key, so two equal maps encode to the same text.
using ValueMap = std::map<std::string, Value, std::less<>, ValueNodeAllocator<std::pair<const std::string, Value>>>;

enum class ValueKind { Null, Bool, Int, Double, Text, Timestamp, Array, Map };

// One value of a stored document. Integers and doubles are distinct kinds, and a
// timestamp is a UTC instant to the microsecond, never a number.
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool value) : _data(value) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T value) : _data(static_cast<std::int64_t>(value)) {}
  Value(double value) : _data(value) {}
  Value(std::string value) : _data(std::move(value)) {}
  Value(std::string_view value) : _data(std::string(value)) {}
  Value(const char* value) : _data(std::string(value)) {}
  Value(UtcTime value) : _data(value) {}
  Value(ValueArray value) : _data(std::move(value)) {}
  Value(ValueMap value) : _data(std::move(value)) {}

  ValueKind Kind() const { return static_cast<ValueKind>(_data.index()); }
  bool IsNull() const { return Kind() == ValueKind::Null; }

  // The held value when it is of kind T (bool, std::int64_t, double,
  // std::string, UtcTime, ValueArray, ValueMap), otherwise nullptr.
  template <class T>
  const T* If() const {
    return std::get_if<T>(&_data);
  }
  template <class T>
  T* If() {
    return std::get_if<T>(&_data);
  }

  bool operator==(const Value& other) const = default;

 private:
  // The order of the alternatives is the order of ValueKind.
  std::variant<std::monostate, bool, std::int64_t, double, std::string, UtcTime, ValueArray, ValueMap>
      _data;
};

// "int", "double", "map" ...: for log lines that name what a field held.
std::string_view KindName(ValueKind kind);

}  // namespace zr
