/*
 * Turns failures met while reading a record into document paths, and uses those paths to write the
 * record back without losing what was stored. ReadState::Bad logs a failure and collects its path;
 * UnreadFields::Of then pairs the stored value at that path with the value the record gave in its
 * place. Restore compares the map about to be written with that second value to decide, field by
 * field, whether the stored one can go back.
 */
#include "platform/store/record.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/store/field_path.h"

namespace zr::record_detail {

std::string TrailText(const Trail& trail) {
  std::string parent = trail.parent != nullptr ? TrailText(*trail.parent) : std::string();
  if (trail.index >= 0) return parent + "[" + std::to_string(trail.index) + "]";
  return parent.empty() ? std::string(trail.name) : parent + "." + std::string(trail.name);
}

void LogBadField(const Trail& trail, const Value& value, std::string_view expected) {
  Log("Field " + TrailText(trail) + " holds " + std::string(KindName(value.Kind())) + ", expected " +
      std::string(expected) + "; keeping the default");
}

std::string HoldingFieldPath(const Trail& trail) {
  std::vector<const Trail*> chain;
  for (const Trail* step = &trail; step != nullptr; step = step->parent) chain.push_back(step);
  std::string path;
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    // For a bad Items[2].Count the chain from the top is Items, [2], Count, so the path ends as
    // "Items".
    if ((*step)->index >= 0 || (*step)->mapKey) break;
    if (!path.empty()) path += '.';
    path += (*step)->name;
  }
  return path;
}

void ReadState::Bad(const Trail& trail, const Value& value, std::string_view expected) {
  clean = false;
  LogBadField(trail, value, expected);
  std::string path = HoldingFieldPath(trail);
  // Two bad elements of one list share a path, so a repeat is dropped here.
  if (std::find(holdingPaths.begin(), holdingPaths.end(), path) == holdingPaths.end()) {
    holdingPaths.push_back(std::move(path));
  }
}

}  // namespace zr::record_detail

namespace zr {

namespace {

// `written` is `readAs` with elements appended.
bool OnlyAppended(const Value& written, const Value& readAs) {
  const ValueArray* now = written.If<ValueArray>();
  const ValueArray* before = readAs.If<ValueArray>();
  // The size test must come first, because std::equal reads as many elements from `now` as
  // `before` has.
  return now != nullptr && before != nullptr && now->size() >= before->size() &&
         std::equal(before->begin(), before->end(), now->begin());
}

}  // namespace

std::vector<std::string> UnreadFields::Paths() const {
  std::vector<std::string> paths;
  for (const Unread& field : _fields) paths.push_back(field.path);
  return paths;
}

UnreadFields UnreadFields::Of(const std::vector<std::string>& paths, const ValueMap& stored, const ValueMap& read) {
  UnreadFields unread;
  for (const std::string& path : paths) {
    const Value* held = FindPath(stored, path);
    const Value* given = FindPath(read, path);
    // The values are copied, so the result outlives both maps; a path that is not found is
    // remembered as a default Value.
    unread._fields.push_back({path, held != nullptr ? *held : Value(), given != nullptr ? *given : Value()});
  }
  return unread;
}

std::optional<ValueMap> UnreadFields::Restore(ValueMap written) const {
  FieldUpdates kept;
  for (const Unread& field : _fields) {
    const Value* now = FindPath(written, field.path);
    if (now == nullptr) return std::nullopt;
    if (*now == field.readAs) {
      kept[field.path] = field.stored;
    } else if (OnlyAppended(*now, field.readAs) && field.stored.If<ValueArray>() != nullptr) {
      ValueArray merged = *field.stored.If<ValueArray>();
      const ValueArray& added = *now->If<ValueArray>();
      // The offset is the length as read, not as stored: [1, "x", 3] read as [1, 3] and now [1, 3,
      // 4] skips two, appends 4 and gives [1, "x", 3, 4].
      merged.insert(merged.end(), added.begin() + static_cast<std::ptrdiff_t>(field.readAs.If<ValueArray>()->size()),
                    added.end());
      kept[field.path] = Value(std::move(merged));
    } else {
      return std::nullopt;
    }
  }
  ApplyFieldUpdates(written, kept);
  return written;
}

}  // namespace zr
