#pragma once

#include <string_view>

#include "platform/store/value.h"
#include "platform/store/write_batch.h"

namespace zr {

// The value at a dotted path inside `document`, or nullptr when any step is
// absent or not a map.
const Value* FindPath(const ValueMap& document, std::string_view path);

// Applies updates in key order (see FieldUpdates). The paths must be valid.
void ApplyFieldUpdates(ValueMap& document, const FieldUpdates& updates);

}  // namespace zr
