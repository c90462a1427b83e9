/*
 * Answers both field questions through one FindPath lookup, so a stored null counts as present.
 */
#include "platform/store/document_snapshot.h"

#include "platform/store/field_path.h"

namespace zr {

bool DocumentSnapshot::HasField(std::string_view path) const { return FieldValue(path) != nullptr; }

const Value* DocumentSnapshot::FieldValue(std::string_view path) const { return FindPath(Data, path); }

}  // namespace zr
