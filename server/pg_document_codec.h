#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace zr::server {

// The form documents take in the JSONB column. JSONB keeps numbers as exact
// decimals (1e300 comes back as 1 followed by 300 zeros) and refuses the NUL
// character, so the kinds it cannot keep apart are tagged:
//   double            {"$double": "<shortest text that reads back exactly>"}
//   timestamp         {"$ts": <microseconds since the Unix epoch>}
//   text holding NUL  {"$text": "<hex of its UTF-8 bytes>"}
// A map key starting with '$' gets one more '$' in front; a key holding NUL is
// written "$k:<hex>". So every bare JSON number in the column is an integer,
// and every bare string is a text: SQL can index and compare them as they are.
// The value given must be valid (UTF-8 text): encode only what the store's
// checks accepted.
std::string EncodeForPg(const ValueMap& document);
std::string EncodeValueForPg(const Value& value);

// The document, or nullopt for text that is not in the form above.
std::optional<ValueMap> DecodeFromPg(std::string_view json);

// Whether stored text (as the column gives it back) reads the same in the
// wire form (platform/store/value_json.h), so it can be sent as it is: no
// string starts with '$' (so no tag and no escaped key), and every number is
// an integer of at most 18 digits. Anything else, damage included, is left to
// DecodeFromPg.
bool IsWireForm(std::string_view json);

}  // namespace zr::server
