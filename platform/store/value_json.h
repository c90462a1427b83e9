#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace zr {

// Limits every backend applies to a whole document: a document past them is
// refused before anything is written.
inline constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;  // of encoded JSON
inline constexpr int kMaxDocumentDepth = 20;                   // the document map is level 1

// The storage form of documents. Ints and texts, booleans and null stay plain
// JSON, so SQL can index and compare them; the kinds JSON cannot tell apart are
// tagged: a finite double always carries a decimal point or exponent, a
// non-finite double is {"$double":"nan"|"inf"|"-inf"}, a timestamp is
// {"$ts":<microseconds since the Unix epoch>}. A map key that starts with '$'
// is written with one more '$' in front, so no map is mistaken for a tag.
//
// Every function here returns nullopt instead of throwing: for a value that
// cannot be stored (text that is not UTF-8, a document past the limits) and for
// damaged stored text alike.
std::optional<std::string> EncodeDocumentJson(const ValueMap& document);
std::optional<ValueMap> DecodeDocumentJson(std::string_view json);
// The same into `document` (emptied first); false for damaged text, which
// leaves `document` empty.
bool DecodeDocumentJson(std::string_view json, ValueMap& document);

// A single value in the same form (used to compare stored values in SQL).
std::optional<std::string> EncodeValueJson(const Value& value);

// Nesting depth of a value: a scalar is 0, an empty or flat map or array is 1.
int ValueDepth(const Value& value);

}  // namespace zr
