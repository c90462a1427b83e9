/*
 * Follows dotted paths through nested maps, either reading without changing anything or creating
 * the maps a write needs.
 */
#include "platform/store/field_path.h"

#include "platform/store/store_names.h"

namespace zr {

const Value* FindPath(const ValueMap& document, std::string_view path) {
  const ValueMap* map = &document;
  while (true) {
    std::size_t dot = path.find('.');
    // For "Auth.FacebookID" this finds "Auth", then "FacebookID"; without a dot, substr takes the
    // whole remainder.
    auto found = map->find(path.substr(0, dot));
    if (found == map->end()) return nullptr;
    if (dot == std::string_view::npos) return &found->second;
    map = found->second.If<ValueMap>();
    if (map == nullptr) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

void ApplyFieldUpdates(ValueMap& document, const FieldUpdates& updates) {
  for (const auto& [path, value] : updates) {
    std::vector<std::string> segments = SplitFieldPath(path);
    ValueMap* map = &document;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
      Value& step = (*map)[segments[i]];
      // A value that is not a map is replaced, and lost, when a path leads through it.
      if (step.If<ValueMap>() == nullptr) step = Value(ValueMap{});
      map = step.If<ValueMap>();
    }
    (*map)[segments.back()] = value;
  }
}

}  // namespace zr
