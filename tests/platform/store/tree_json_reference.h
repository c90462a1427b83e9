#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace zr::store_test {

// The stored form as the store first wrote and read it: a nlohmann tree
// dumped, and nlohmann's parser driving a reader. Kept only as the measure
// the store's own encoder and reader are compared with: every file written
// since must read the same, and every document must be written the same.
//
// Two differences are deliberate, both for damaged text the store never
// writes: an integer literal past the uint64 range, which nlohmann took as a
// double, is refused, and so is a text holding a NUL byte (nlohmann took a NUL
// after the document as its end and ignored whatever followed).
std::optional<std::string> ReferenceEncode(const ValueMap& document);
std::optional<ValueMap> ReferenceDecode(std::string_view json);

}  // namespace zr::store_test
