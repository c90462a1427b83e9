/*
 * Decides whether a request is well formed, and turns an accepted write into the JSON to be
 * stored. The validity checks look only at the request and build on the name rules, from a single
 * document reference up to a whole batch. PrepareWrite and EncodeWrite take the stored document as
 * an argument, so the caller reads it first, and they do not repeat the name and path checks.
 */
#include "platform/store/store_checks.h"

#include <algorithm>
#include <cmath>

#include "platform/store/field_path.h"
#include "platform/store/store_names.h"
#include "platform/store/value_json.h"

namespace zr {
namespace {

// Equality is asked only of values that every backend compares exactly.
bool IsEqualityOperand(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null:
    case ValueKind::Bool:
    case ValueKind::Int: return true;
    // NaN and the infinities are refused; JSON has no number for them, and NaN does not even equal
    // itself.
    case ValueKind::Double: return std::isfinite(*value.If<double>());
    case ValueKind::Text: return IsValidUtf8(*value.If<std::string>());
    default: return false;
  }
}

}  // namespace

bool IsValidDocumentRef(const std::string& collection, const std::string& id) {
  return IsValidCollectionName(collection) && IsValidDocumentId(id);
}

bool IsValidQuery(const Query& query) {
  if (!IsValidCollectionName(query.collection)) return false;
  switch (query.kind) {
    case Query::Kind::All: return true;
    case Query::Kind::FieldEquals: return IsValidFieldPath(query.field) && IsEqualityOperand(query.value);
    case Query::Kind::IdEquals: {
      // If gives null when the value is not text, so an ID of another kind is refused here.
      const std::string* id = query.value.If<std::string>();
      return id != nullptr && IsValidDocumentId(*id);
    }
    case Query::Kind::FieldAtLeastDescending: return IsValidFieldPath(query.field);
    case Query::Kind::TopDescending: return IsValidFieldPath(query.field) && query.limit > 0;
    case Query::Kind::FieldContains: {
      const std::string* part = query.value.If<std::string>();
      // An empty part passes, because empty text counts as valid UTF-8; a limit of zero or less
      // does not.
      return IsValidFieldPath(query.field) && part != nullptr && IsValidUtf8(*part) && query.limit > 0;
    }
  }
  // Reached only by a kind outside the cases above, which is refused.
  return false;
}

bool IsValidCountQuery(const CountQuery& query) {
  if (!IsValidCollectionName(query.collection)) return false;
  switch (query.kind) {
    case CountQuery::Kind::All: return true;
    case CountQuery::Kind::Greater:
    case CountQuery::Kind::AtOrAfter:
    case CountQuery::Kind::LongerThan: return IsValidFieldPath(query.field);
    case CountQuery::Kind::EqualBeforeId:
    case CountQuery::Kind::Ahead: return IsValidFieldPath(query.field) && IsValidDocumentId(query.id);
  }
  return false;
}

bool IsValidWrite(const DocumentWrite& write) {
  if (!IsValidDocumentRef(write.collection, write.id)) return false;
  // A Set has no field paths to check. Its content is judged later, when it is encoded.
  if (write.kind == DocumentWrite::Kind::Set) return true;
  for (const auto& [path, value] : write.fields) {
    if (!IsValidFieldPath(path)) return false;
  }
  return true;
}

// One invalid entry refuses the whole batch, while an empty batch passes because all_of is true
// for an empty range.
bool IsValidBatch(const WriteBatch& batch) {
  return std::all_of(batch.Writes().begin(), batch.Writes().end(), IsValidWrite) &&
         std::all_of(batch.LocalAccounts().begin(), batch.LocalAccounts().end(),
                     [](const std::string& id) { return IsValidDocumentId(id); });
}

// The status starts as Failed, so the early return after a failed encoding needs no assignment. In
// that case the document is already filled in, so callers must look at the status before using it.
PreparedWrite PrepareWrite(const DocumentWrite& write, std::optional<ValueMap> stored) {
  PreparedWrite prepared;
  if (write.kind == DocumentWrite::Kind::Update) {
    if (!stored) {
      prepared.status = StoreStatus::NotFound;
      return prepared;
    }
    prepared.document = std::move(*stored);
    ApplyFieldUpdates(prepared.document, write.fields);
  } else {
    prepared.document = write.Document();
  }
  std::optional<std::string> json = EncodeDocumentJson(prepared.document);
  if (!json) return prepared;
  prepared.status = StoreStatus::Ok;
  prepared.json = std::move(*json);
  return prepared;
}

// A Set ignores the stored document. An Update edits its own copy in place, merging the fields
// before encoding, so the JSON returned is the full document and not just the changed fields.
EncodedWrite EncodeWrite(const DocumentWrite& write, std::optional<ValueMap> stored) {
  std::optional<std::string> json;
  if (write.kind == DocumentWrite::Kind::Set) {
    json = write.Json();
  } else if (!stored) {
    return {StoreStatus::NotFound, {}};
  } else {
    ApplyFieldUpdates(*stored, write.fields);
    json = EncodeDocumentJson(*stored);
  }
  // An empty result carries the default status, Failed.
  if (!json) return {};
  return {StoreStatus::Ok, std::move(*json)};
}

}  // namespace zr
