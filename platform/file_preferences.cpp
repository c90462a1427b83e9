/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. Construction loads the file
 * through ReadWholeFile and DecodeFile; a file that fails either is set aside and the map stays
 * empty. Reads are answered from the map alone. The setters meet in Set, which checks limits,
 * encodes a changed copy, commits it, queues the bytes for the writer and then notifies. The
 * encoders and decoders must stay in step, since one unrecognised entry makes the whole file
 * invalid.
 */
#include "platform/file_preferences.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <date/date.h>
#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/log.h"

namespace zr {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// JSON has no NaN or infinities; they are written as these texts so that every
// 32-bit float survives a restart.
constexpr std::string_view NaNText = "NaN";
constexpr std::string_view InfinityText = "Infinity";
constexpr std::string_view MinusInfinityText = "-Infinity";

json EncodeFloat(float value) {
  if (std::isnan(value)) return NaNText;
  if (std::isinf(value)) return value > 0 ? InfinityText : MinusInfinityText;
  // A float widens to a double exactly, and the double is written in its
  // shortest form that reads back to the same double.
  return static_cast<double>(value);
}

json EncodeValue(const PreferenceValue& value) {
  // A braced list of pairs whose first elements are strings becomes a JSON object, so this yields
  // {"type": "text", "value": ...}. DecodeValue expects exactly these two members and these type
  // names.
  if (const auto* text = std::get_if<std::string>(&value)) return {{"type", "text"}, {"value", *text}};
  if (const auto* number = std::get_if<std::int32_t>(&value)) return {{"type", "int"}, {"value", *number}};
  return {{"type", "float"}, {"value", EncodeFloat(std::get<float>(value))}};
}

std::string EncodeFile(const PreferenceMap& values) {
  // Starting from an explicit object makes an empty map come out as {}; a default json value would
  // be written as null, which DecodeFile refuses.
  json file = json::object();
  for (const auto& [key, value] : values) file[key] = EncodeValue(value);
  // Texts that are not UTF-8 are written with replacement characters rather
  // than failing the whole save.
  return file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The parser stores non-negative integers as unsigned and negative ones as signed, and
// is_number_integer is true for both, so the unsigned case is tested first. 5 takes the first
// branch and -5 the second; 3000000000 is out of range and 1.0 is a floating-point number, so both
// give nothing.
std::optional<PreferenceValue> DecodeInt(const json& value) {
  constexpr auto Min = std::numeric_limits<std::int32_t>::min();
  constexpr auto Max = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(Max)) return static_cast<std::int32_t>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= Min && number <= Max) return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

std::optional<PreferenceValue> DecodeFloat(const json& value) {
  if (value.is_number()) {
    const double number = value.get<double>();
    // The range is checked before narrowing, because converting a double outside float's range is
    // undefined behaviour. 1e39 is therefore refused rather than turned into infinity.
    if (std::abs(number) <= std::numeric_limits<float>::max()) return static_cast<float>(number);
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == NaNText) return std::numeric_limits<float>::quiet_NaN();
    if (text == InfinityText) return std::numeric_limits<float>::infinity();
    if (text == MinusInfinityText) return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<PreferenceValue> DecodeValue(const json& entry) {
  // Exactly two members are allowed, so an entry with an extra field is refused as well.
  if (!entry.is_object() || entry.size() != 2) return std::nullopt;
  const auto type = entry.find("type");
  const auto value = entry.find("value");
  if (type == entry.end() || value == entry.end()) return std::nullopt;
  // A "text" entry whose value is not a string matches none of the later tests either and ends as
  // nothing.
  if (*type == "text" && value->is_string()) return value->get<std::string>();
  if (*type == "int") return DecodeInt(*value);
  if (*type == "float") return DecodeFloat(*value);
  return std::nullopt;
}

// The whole file, or nothing when any entry is not a tagged value: a file that
// was damaged in one place cannot be trusted in the others.
std::optional<PreferenceMap> DecodeFile(std::string_view bytes) {
  // The final false turns exceptions off: malformed JSON comes back as a discarded value, tested
  // on the next line.
  const json file = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (file.is_discarded() || !file.is_object()) return std::nullopt;
  PreferenceMap values;
  for (const auto& [key, entry] : file.items()) {
    std::optional<PreferenceValue> value = DecodeValue(entry);
    if (!value) return std::nullopt;
    values.emplace(key, std::move(*value));
  }
  return values;
}

// The file's bytes, stopping one byte past `limit`; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t limit) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  ssize_t count = 0;
  // Reading goes on until more than `limit` bytes are held, so the caller can tell an oversized
  // file by its size without loading all of it. The last chunk can carry the result up to 4096
  // bytes past the limit.
  while (bytes.size() <= limit && (count = ::read(fd, buffer, sizeof buffer)) != 0) {
    // A signal interrupted the read before it delivered anything; the same read is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  // `count` still holds the last read's result: 0 at the end of the file, positive when the limit
  // stopped the loop, negative after a real error. Bytes gathered before an error are dropped.
  if (count < 0) return std::nullopt;
  return bytes;
}

// "preferences.json.corrupt-20240305T140000Z", numbered if that name is taken.
fs::path AsideName(const fs::path& file) {
  const auto now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  const std::string stem = file.string() + ".corrupt-" + FileNameStamp(now);
  fs::path aside = stem;
  std::error_code error;
  // The first name has no number and the next ends in "-2". If the existence check itself fails,
  // exists returns false and the loop ends with the current name.
  for (int n = 2; fs::exists(aside, error); ++n) aside = stem + "-" + std::to_string(n);
  return aside;
}

}  // namespace

// `_file` is declared before `_writer` in the class, so it is already built when the writer is
// constructed from it. Keep that order.
FilePreferences::FilePreferences(const fs::path& folder, CoalescingFileWriter::WriteFunction write)
    : _file(folder / FileName), _writer(_file, "Preferences", std::move(write)) {
  Load();
}

void FilePreferences::Load() {
  std::error_code error;
  // Only a definite "not found" counts as fresh. Any other status goes on to the read, so a file
  // that exists but cannot be opened is set aside instead of being ignored.
  if (fs::status(_file, error).type() == fs::file_type::not_found) return;  // a fresh install
  const std::optional<std::string> bytes = ReadWholeFile(_file, MaxFileBytes);
  if (!bytes) return SetAside("could not be read");
  if (bytes->size() > MaxFileBytes) {
    return SetAside("is larger than " + std::to_string(MaxFileBytes) + " bytes, far more than preferences hold");
  }
  if (std::optional<PreferenceMap> values = DecodeFile(*bytes)) {
    _values = std::move(*values);
    return;
  }
  SetAside("is not a valid preferences file");
}

// Called only while loading, before `_values` is filled, so the store is left empty and reads give
// their defaults.
void FilePreferences::SetAside(std::string_view problem) {
  const fs::path aside = AsideName(_file);
  std::error_code error;
  fs::rename(_file, aside, error);
  const std::string head = "Preferences file " + _file.string() + " " + std::string(problem) +
                           "; starting on defaults. ";
  if (!error) {
    Log(head + "The old file is kept as " + aside.string() + ".");
    return;
  }
  // Saving would overwrite the only copy of the old values.
  _saveBlocked = true;
  Log(head + "It could not be moved aside (" + error.message() + "), so nothing is saved this run.");
}

bool FilePreferences::WithinLimits(std::string_view key, const PreferenceValue& value) const {
  // Log lines show at most the first 40 bytes of a key, so a huge key cannot flood the log.
  const std::string shownKey(key.substr(0, 40));
  if (key.size() > MaxKeyBytes) {
    Log("Preference \"" + shownKey + "...\" refused: its key is longer than " + std::to_string(MaxKeyBytes) +
        " bytes.");
    return false;
  }
  const auto* text = std::get_if<std::string>(&value);
  // Only texts need a size check, since the numeric types have a fixed size.
  if (text != nullptr && text->size() > MaxTextBytes) {
    Log("Preference \"" + shownKey + "\" refused: a text of " + std::to_string(text->size()) + " bytes, more than " +
        std::to_string(MaxTextBytes) + "; the previous value stays.");
    return false;
  }
  return true;
}

// The change is made on a copy and committed only after the encoded file passes the size check, so
// a refusal leaves memory, disk and listeners untouched. Each call copies the map and encodes the
// whole file.
void FilePreferences::Set(std::string_view key, PreferenceValue value) {
  if (!WithinLimits(key, value)) return;
  PreferenceMap next = _values;
  WritePreference(next, key, std::move(value));
  std::string bytes = EncodeFile(next);
  // The limit applies to the encoded bytes, because tags, indentation and escapes make them longer
  // than the raw values.
  if (bytes.size() > MaxFileBytes) {
    Log("Preference \"" + std::string(key.substr(0, 40)) + "\" refused: the file would grow past " +
        std::to_string(MaxFileBytes) + " bytes; the previous value stays.");
    return;
  }
  _values = std::move(next);
  // With saving blocked the value still changes in memory and listeners are still told.
  if (!_saveBlocked) _writer.Save(std::move(bytes));
  // Notifying comes last, so a listener that reads the key back gets the new value.
  NotifyChanged(key);
}

void FilePreferences::Flush() { _writer.Flush(); }

std::string FilePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return ReadPreference(_values, key, std::string(defaultValue));
}

std::int32_t FilePreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return ReadPreference(_values, key, defaultValue);
}

float FilePreferences::GetFloat(std::string_view key, float defaultValue) const {
  return ReadPreference(_values, key, defaultValue);
}

// The view is copied into a std::string, the alternative that PreferenceValue holds for texts.
void FilePreferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void FilePreferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void FilePreferences::SetFloat(std::string_view key, float value) { Set(key, value); }

}  // namespace zr
