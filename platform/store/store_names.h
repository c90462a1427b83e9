#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Names every backend accepts. Collection names and field paths are checked
// against strict patterns because the SQLite backend builds index expressions
// from them; document IDs are always bound as parameters, and are checked only
// so that every backend refuses the same IDs.

// ^[A-Za-z][A-Za-z0-9_]{0,63}$
bool IsValidCollectionName(std::string_view name);

// Non-empty, at most 256 bytes, valid UTF-8, no '/' and not "." or "..".
bool IsValidDocumentId(std::string_view id);

// One or more segments joined by '.', each ^[A-Za-z_][A-Za-z0-9_]{0,63}$, at
// most kMaxDocumentDepth segments.
bool IsValidFieldPath(std::string_view path);

// "Auth.FacebookID" -> {"Auth", "FacebookID"}. Only for valid paths.
std::vector<std::string> SplitFieldPath(std::string_view path);

bool IsValidUtf8(std::string_view text);

}  // namespace zr
