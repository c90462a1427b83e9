#pragma once

#include <filesystem>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/coalescing_file_writer.h"
#include "platform/preference_map.h"
#include "platform/preferences.h"

namespace zr {

// Preferences kept in "preferences.json" in a folder the caller gives (the
// user's data folder in the game, a temporary folder in tests).
//
// The file is a JSON object; each value is tagged with its type
// ({"type": "int", "value": 1}), so a read of another type gives the default
// even after a restart. Every Set takes effect at once in memory and hands the
// whole file to a writer thread (CoalescingFileWriter), which rewrites it
// atomically: a crash or a failed write keeps the previous file whole, and
// Sets in quick succession (a volume slider dragged) cost one write, not one
// each, and never a wait in the frame. The destructor (or Flush) waits for
// the last write. A failed write is logged and the value stays readable for
// the rest of the run.
//
// Limits: preferences are a few short values, so a key of more than
// MaxKeyBytes, a text of more than MaxTextBytes or a Set that would make the
// file larger than MaxFileBytes is refused with a log line (the previous value
// stays), and a file larger than MaxFileBytes is treated as a bad file below.
//
// Loading: a missing file is a fresh install. A file that cannot be read or is
// not a valid preferences file is logged, renamed to
// "preferences.json.corrupt-<UTC time>" with its bytes unchanged, and the store
// starts on defaults. If it cannot be moved aside, nothing is saved during the
// run, so the old bytes are never overwritten.
class FilePreferences : public Preferences {
 public:
  static constexpr std::string_view FileName = "preferences.json";
  static constexpr std::size_t MaxKeyBytes = 256;
  static constexpr std::size_t MaxTextBytes = 16 * 1024;
  static constexpr std::size_t MaxFileBytes = 256 * 1024;

  // `write` replaces the file (tests pass one that fails or waits).
  explicit FilePreferences(const std::filesystem::path& folder,
                           CoalescingFileWriter::WriteFunction write = WriteFileAtomically);

  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;

  void SetString(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;

  // Waits until every Set so far is on disk (or its write has failed).
  void Flush();

 private:
  void Load();
  void SetAside(std::string_view problem);
  void Set(std::string_view key, PreferenceValue value);
  bool WithinLimits(std::string_view key, const PreferenceValue& value) const;

  std::filesystem::path _file;
  PreferenceMap _values;
  // Set when a bad file could not be moved aside: saving would destroy it.
  bool _saveBlocked = false;
  CoalescingFileWriter _writer;
};

}  // namespace zr
