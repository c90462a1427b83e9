/*
 * Maps each ValueKind to a fixed lower-case name through a switch with no default, so a compiler
 * can warn when a new kind is left out.
 */
#include "platform/store/value.h"

namespace zr {

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Double: return "double";
    case ValueKind::Text: return "text";
    case ValueKind::Timestamp: return "timestamp";
    case ValueKind::Array: return "array";
    case ValueKind::Map: return "map";
  }
  // Reached only by a number cast to ValueKind that matches no enumerator.
  return "unknown";
}

}  // namespace zr
