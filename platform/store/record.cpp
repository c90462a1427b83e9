#include "platform/store/record.h"

#include "platform/log.h"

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

}  // namespace zr::record_detail
