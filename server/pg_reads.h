#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/query.h"
#include "platform/store/value.h"
#include "server/db_status.h"
#include "server/pg_connection.h"
#include "server/pg_schema.h"

namespace zr::server {

// How a read hands a document over.
enum class DocumentForm {
  Values,    // decoded into `data`
  WireText,  // the stored text itself in `wire` when it is already the wire
             // form (IsWireForm; `data` stays empty), else decoded
};

// One stored document with the version its last write gave it.
struct StoredDocument {
  std::string id;
  std::int64_t version = 0;  // 0: it does not exist
  ValueMap data;
  std::string wire;  // DocumentForm::WireText only: the document's JSON text, or empty
};

struct DocumentRead {
  DbStatus status = DbStatus::Failed;  // Ok or NotFound when it could be read
  StoredDocument document;
};

struct QueryRead {
  DbStatus status = DbStatus::Failed;
  std::vector<StoredDocument> documents;
};

struct CountRead {
  DbStatus status = DbStatus::Failed;
  std::int64_t count = 0;
};

// The read operations on one connection. Names are checked first (Invalid);
// a stored document that does not decode is Failed (logged), never NotFound.
class PgReads {
 public:
  explicit PgReads(const PgSchema& schema) : _schema(schema) {}

  DocumentRead Read(PgConnection& connection, const std::string& collection, const std::string& id,
                    bool forUpdate = false, DocumentForm form = DocumentForm::Values) const;
  // At most `maxRows` documents; more makes the answer TooLarge.
  QueryRead Run(PgConnection& connection, const Query& query, std::int64_t maxRows,
                DocumentForm form = DocumentForm::Values) const;
  CountRead Count(PgConnection& connection, const CountQuery& query) const;
  // A row of kReadDocuments (id, version, data) as a read of that document.
  static DocumentRead RowRead(const PgResult& result, int row, const std::string& collection, DocumentForm form);

 private:
  bool IsCounted(const CountQuery& query) const;

  const PgSchema& _schema;
};

}  // namespace zr::server
