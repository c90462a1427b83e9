#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/json_text_writer.h"
#include "platform/store/value.h"
#include "platform/store/value_json.h"

namespace zr {

// A record declares its stored fields once, in declared order:
//
//   struct AccountInfo {
//     std::string AccountID;
//     std::int32_t CurrentTheme = 1;
//     static constexpr auto Fields() {
//       return std::tuple{Field("AccountID", &AccountInfo::AccountID),
//                         Field("CurrentTheme", &AccountInfo::CurrentTheme, 1)};
//     }
//   };
//
// and ToMap / FromMap turn any such record into a document map and back;
// EncodeRecordJson writes it straight to the stored text, the same text
// EncodeDocumentJson(ToMap(record)) gives, without building the map.
// Supported member types: bool, signed integers (stored as integers; 32-bit
// ones are range-checked on reading), double, std::string, enums (as their
// integer value), UtcTime (timestamps), nested records (maps),
// std::vector<T> (arrays) and std::map<std::string, T> (maps).
//
// Reading never fails as a whole and never throws:
// - a field missing from the map keeps the record's value, or takes the
//   field's own missing-default when one is given (third argument of Field);
// - numbers are read by value: a whole double (75.0, as other writers store
//   numbers) reads into an integer member, an integer into a double member;
// - a field of the wrong kind, a double with a fraction for an integer, or
//   an integer out of the member's range, keeps the record's value and is
//   logged with the field's path;
// - a list element of the wrong kind is left out of the list and logged; a
//   nested record with some bad fields keeps its good ones.
// What a read had to leave out can be kept through a write-back: see
// ReadKeepingUnread and UnreadFields below.

struct NoMissingDefault {};

template <class R, class M, class D = NoMissingDefault>
struct FieldSpec {
  std::string_view name;
  M R::*member;
  D missingDefault;
};

template <class R, class M>
constexpr FieldSpec<R, M> Field(std::string_view name, M R::*member) {
  return {name, member, {}};
}

// The member reads as `missingDefault` when the stored document has no such field.
template <class R, class M, class D>
constexpr FieldSpec<R, M, D> Field(std::string_view name, M R::*member, D missingDefault) {
  return {name, member, missingDefault};
}

template <class T>
concept StoredRecord = requires { T::Fields(); };

namespace record_detail {

// Where a value sits in the document, built only when a log line needs it.
struct Trail {
  const Trail* parent = nullptr;
  std::string_view name;
  long index = -1;      // an array element when >= 0
  bool mapKey = false;  // an element of a text map, named by its key
};

std::string TrailText(const Trail& trail);
void LogBadField(const Trail& trail, const Value& value, std::string_view expected);
// The dotted path of the field that holds the bad value: the record fields
// from the top down to the first list or text map on the way, which is then
// the field (its elements have no path of their own).
std::string HoldingFieldPath(const Trail& trail);

struct ReadState {
  bool clean = true;
  std::vector<std::string> holdingPaths;  // each once, in reading order
  void Bad(const Trail& trail, const Value& value, std::string_view expected);
};

// A whole double within the range of I, as I.
template <class I>
std::optional<I> WholeNumber(double number) {
  using Limits = std::numeric_limits<I>;
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  // The bounds as doubles, both exact: min, and max + 1 (= -min).
  if (number < static_cast<double>(Limits::min()) || number >= -static_cast<double>(Limits::min())) {
    return std::nullopt;
  }
  return static_cast<I>(number);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class T>
struct IsTextMap<std::map<std::string, T>> : std::true_type {};

template <class T>
concept StoredInteger = std::signed_integral<T> && !std::same_as<T, bool>;

// --- writing -----------------------------------------------------------------

template <class T>
Value ToValue(const T& value);

template <StoredRecord R>
ValueMap RecordToMap(const R& record) {
  ValueMap map;
  std::apply([&](const auto&... field) { ((map[std::string(field.name)] = ToValue(record.*(field.member))), ...); },
             R::Fields());
  return map;
}

template <class T>
Value ToValue(const T& value) {
  if constexpr (std::same_as<T, bool> || std::same_as<T, double> || std::same_as<T, std::string> ||
                std::same_as<T, UtcTime>) {
    return Value(value);
  } else if constexpr (StoredInteger<T>) {
    return Value(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_enum_v<T>) {
    return Value(static_cast<std::int64_t>(value));
  } else if constexpr (StoredRecord<T>) {
    return Value(RecordToMap(value));
  } else if constexpr (IsVector<T>::value) {
    ValueArray array;
    array.reserve(value.size());
    for (const auto& item : value) array.push_back(ToValue(item));
    return Value(std::move(array));
  } else if constexpr (IsTextMap<T>::value) {
    ValueMap map;
    for (const auto& [key, item] : value) map.emplace(key, ToValue(item));
    return Value(std::move(map));
  } else {
    static_assert(sizeof(T) == 0, "this member type has no stored form");
  }
}

// --- writing stored text -----------------------------------------------------

template <StoredRecord R>
constexpr auto FieldNames() {
  return std::apply([](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.name...}; },
                    R::Fields());
}

// The positions of R's fields in the order of their names, which is the order
// the stored form keeps its keys in (escaping a '$' key keeps that order).
template <StoredRecord R>
constexpr auto FieldOrder() {
  constexpr auto names = FieldNames<R>();
  std::array<std::size_t, names.size()> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  return order;
}

template <StoredRecord R>
constexpr bool FieldNamesDiffer() {
  constexpr auto names = FieldNames<R>();
  constexpr auto order = FieldOrder<R>();
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (names[order[i - 1]] == names[order[i]]) return false;
  }
  return true;
}

template <class T>
void WriteStored(JsonTextWriter& writer, const T& value);

template <StoredRecord R>
void WriteRecord(JsonTextWriter& writer, const R& record) {
  static_assert(FieldNamesDiffer<R>(), "two fields of a record share a name");
  static constexpr auto order = FieldOrder<R>();
  static constexpr auto fields = R::Fields();
  writer.BeginMap();
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((writer.Key(std::get<order[K]>(fields).name), WriteStored(writer, record.*(std::get<order[K]>(fields).member))),
     ...);
  }(std::make_index_sequence<order.size()>{});
  writer.EndMap();
}

template <class T>
void WriteStored(JsonTextWriter& writer, const T& value) {
  if constexpr (std::same_as<T, bool>) {
    writer.Bool(value);
  } else if constexpr (std::same_as<T, double>) {
    writer.Double(value);
  } else if constexpr (std::same_as<T, std::string>) {
    writer.Text(value);
  } else if constexpr (std::same_as<T, UtcTime>) {
    writer.Timestamp(value);
  } else if constexpr (StoredInteger<T> || std::is_enum_v<T>) {
    writer.Int(static_cast<std::int64_t>(value));
  } else if constexpr (StoredRecord<T>) {
    WriteRecord(writer, value);
  } else if constexpr (IsVector<T>::value) {
    writer.BeginArray();
    for (const auto& item : value) WriteStored<typename T::value_type>(writer, item);
    writer.EndArray();
  } else if constexpr (IsTextMap<T>::value) {
    writer.BeginMap();
    for (const auto& [key, item] : value) {
      writer.Key(key);
      WriteStored(writer, item);
    }
    writer.EndMap();
  } else {
    static_assert(sizeof(T) == 0, "this member type has no stored form");
  }
}

// --- reading -----------------------------------------------------------------

template <class T>
bool FromValue(const Value& value, T& out, const Trail& trail, ReadState& state);

template <StoredRecord R>
void ReadRecord(const ValueMap& map, R& record, const Trail* parent, ReadState& state) {
  auto readField = [&](const auto& field) {
    auto found = map.find(field.name);
    auto& member = record.*(field.member);
    if (found == map.end()) {
      if constexpr (!std::same_as<std::decay_t<decltype(field.missingDefault)>, NoMissingDefault>) {
        member = field.missingDefault;
      }
      return;
    }
    FromValue(found->second, member, Trail{parent, field.name}, state);
  };
  std::apply([&](const auto&... field) { (readField(field), ...); }, R::Fields());
}

template <class I>
bool ReadInteger(const Value& value, I& out, const Trail& trail, ReadState& state) {
  const std::int64_t* held = value.If<std::int64_t>();
  if (held == nullptr) {
    const double* number = value.If<double>();
    const std::optional<I> whole = number != nullptr ? WholeNumber<I>(*number) : std::nullopt;
    if (!whole) state.Bad(trail, value, "int");
    if (whole) out = *whole;
    return whole.has_value();
  }
  using Limits = std::numeric_limits<I>;
  if (*held < static_cast<std::int64_t>(Limits::min()) || *held > static_cast<std::int64_t>(Limits::max())) {
    state.Bad(trail, value, "int in range");
    return false;
  }
  out = static_cast<I>(*held);
  return true;
}

inline bool ReadDouble(const Value& value, double& out, const Trail& trail, ReadState& state) {
  if (const std::int64_t* held = value.If<std::int64_t>()) {
    out = static_cast<double>(*held);
    return true;
  }
  const double* held = value.If<double>();
  if (held == nullptr) {
    state.Bad(trail, value, "double");
    return false;
  }
  out = *held;
  return true;
}

template <class T>
bool ReadPlain(const Value& value, T& out, const Trail& trail, ReadState& state, std::string_view expected) {
  const T* held = value.If<T>();
  if (held == nullptr) {
    state.Bad(trail, value, expected);
    return false;
  }
  out = *held;
  return true;
}

template <class T>
bool FromValue(const Value& value, T& out, const Trail& trail, ReadState& state) {
  if constexpr (std::same_as<T, bool>) {
    return ReadPlain(value, out, trail, state, "bool");
  } else if constexpr (std::same_as<T, double>) {
    return ReadDouble(value, out, trail, state);
  } else if constexpr (std::same_as<T, std::string>) {
    return ReadPlain(value, out, trail, state, "text");
  } else if constexpr (std::same_as<T, UtcTime>) {
    return ReadPlain(value, out, trail, state, "timestamp");
  } else if constexpr (StoredInteger<T>) {
    return ReadInteger(value, out, trail, state);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(value, raw, trail, state)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (StoredRecord<T>) {
    const ValueMap* map = value.If<ValueMap>();
    if (map == nullptr) {
      state.Bad(trail, value, "map");
      return false;
    }
    ReadRecord(*map, out, &trail, state);
    return true;
  } else if constexpr (IsVector<T>::value) {
    const ValueArray* array = value.If<ValueArray>();
    if (array == nullptr) {
      state.Bad(trail, value, "array");
      return false;
    }
    T items;
    items.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
      typename T::value_type item{};
      if (FromValue((*array)[i], item, Trail{&trail, {}, static_cast<long>(i)}, state)) items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsTextMap<T>::value) {
    const ValueMap* map = value.If<ValueMap>();
    if (map == nullptr) {
      state.Bad(trail, value, "map");
      return false;
    }
    T items;
    for (const auto& [key, item] : *map) {
      typename T::mapped_type read{};
      if (FromValue(item, read, Trail{&trail, key, -1, true}, state)) items.emplace(key, std::move(read));
    }
    out = std::move(items);
    return true;
  } else {
    static_assert(sizeof(T) == 0, "this member type has no stored form");
  }
}

}  // namespace record_detail

// The record as a document map: every declared field, named as declared.
template <StoredRecord R>
ValueMap ToMap(const R& record) {
  return record_detail::RecordToMap(record);
}

// The record's stored text, as EncodeDocumentJson(ToMap(record)) would give
// it (nullopt when that refuses it), written without building the map.
template <StoredRecord R>
std::optional<std::string> EncodeRecordJson(const R& record) {
  JsonTextWriter writer(kMaxDocumentDepth);
  record_detail::WriteRecord(writer, record);
  return std::move(writer).Finish(kMaxDocumentBytes);
}

// Reads `map` into `record` field by field (see the rules above). Returns true
// when every present field was read as stored; false when something was left
// out or kept its default (each such field is logged).
template <StoredRecord R>
bool FromMap(const ValueMap& map, R& record) {
  record_detail::ReadState state;
  record_detail::ReadRecord(map, record, nullptr, state);
  return state.clean;
}

// A fresh record read from `map`.
template <StoredRecord R>
R RecordFromMap(const ValueMap& map) {
  R record{};
  FromMap(map, record);
  return record;
}

// The fields a read could not take as stored (a value of the wrong kind, or
// a list or text map with such an element), with what the document held
// there and what the record was given instead. Writing the record back whole
// would put those defaults over the stored values; WriteBackOf keeps the
// stored values instead.
class UnreadFields {
 public:
  bool Empty() const { return _fields.empty(); }
  // Their dotted paths, in reading order.
  std::vector<std::string> Paths() const;

  // The document to write for `record`: ToMap(record) with every unread field
  // as it was stored. A list the game only appended to keeps its stored
  // elements and gains the new ones. nullopt when the game changed an unread
  // field any other way: no whole write-back can then keep both the stored
  // value and the change, so none may be made.
  template <StoredRecord R>
  std::optional<ValueMap> WriteBackOf(const R& record) const {
    return Restore(ToMap(record));
  }
  std::optional<ValueMap> Restore(ValueMap written) const;

  // Remembers each path of `paths` with its value in `stored` and in `read`.
  static UnreadFields Of(const std::vector<std::string>& paths, const ValueMap& stored, const ValueMap& read);

 private:
  struct Unread {
    std::string path;
    Value stored;
    Value readAs;
  };
  std::vector<Unread> _fields;
};

// Reads `map` into `record` as FromMap does, and tells what it could not take.
template <StoredRecord R>
UnreadFields ReadKeepingUnread(const ValueMap& map, R& record) {
  record_detail::ReadState state;
  record_detail::ReadRecord(map, record, nullptr, state);
  if (state.holdingPaths.empty()) return {};
  return UnreadFields::Of(state.holdingPaths, map, ToMap(record));
}

}  // namespace zr
