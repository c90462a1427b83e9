#pragma once

#include <filesystem>
#include <optional>

namespace zr {

// The folder the game keeps its files in (preferences, the document store):
// $XDG_DATA_HOME/zirurize, else $HOME/.local/share/zirurize. Created when
// missing. Empty, with a log line, when neither variable holds an absolute
// path or the folder cannot be made. Backends take the folder as a parameter,
// so tests pass a temporary one instead.
std::optional<std::filesystem::path> DefaultUserDataFolder();

// A folder for files that may be deleted between runs (screenshots to share):
// $XDG_CACHE_HOME/zirurize, else $HOME/.cache/zirurize. Same rules as above.
std::optional<std::filesystem::path> TemporaryCacheFolder();

}  // namespace zr
