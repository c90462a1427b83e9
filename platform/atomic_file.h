#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zr {

// Replaces `target` with `bytes` so that a crash or a failed write at any point
// leaves either the old file or the new one, never a mix: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. On failure returns false with the reason in
// `failure`, the target untouched and no temporary file left behind.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       std::string& failure);

}  // namespace zr
