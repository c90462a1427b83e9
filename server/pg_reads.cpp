/*
 * Answers document reads, queries and counts over a connection lent by the caller. Each checks its
 * request first, runs its statement, and turns a PgFailure into a DbStatus. Documents pass through
 * Fill, which either keeps the stored text or decodes it. Ok is set only once the content has been
 * read, so a damaged document leaves the default status in place.
 */
#include "server/pg_reads.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/store/store_checks.h"
#include "server/pg_document_codec.h"
#include "server/pg_sql.h"

namespace zr::server {
namespace {

// The stored text into `document` in the form asked for; false (logged) when it is damaged.
bool Fill(StoredDocument& document, const std::string& collection, std::string_view json, DocumentForm form) {
  // Text that fails the test is decoded even when wire text was asked for, so callers must be
  // ready to find the document in either wire or data.
  if (form == DocumentForm::WireText && IsWireForm(json)) {
    document.wire = json;
    return true;
  }
  std::optional<ValueMap> data = DecodeFromPg(json);
  if (!data) {
    Log("Store server: a document of " + collection + " is damaged");
    return false;
  }
  document.data = std::move(*data);
  return true;
}

}  // namespace

DocumentRead PgReads::Read(PgConnection& connection, const std::string& collection, const std::string& id,
                           bool forUpdate, DocumentForm form) const {
  DocumentRead read;
  if (!IsValidDocumentRef(collection, id)) {
    read.status = DbStatus::Invalid;
    return read;
  }
  PgResult result = connection.Exec(forUpdate ? pg_sql::kReadDocumentForUpdate : pg_sql::kReadDocument,
                                    PgParams().Text(collection).Bytes(id));
  if (!result.Ok()) {
    read.status = FromFailure(result.Failure());
    return read;
  }
  // Set before the row check, so a NotFound answer carries the ID as well.
  read.document.id = id;
  if (result.Rows() == 0) {
    read.status = DbStatus::NotFound;
    return read;
  }
  // This statement gives the version in column 0 and the text in column 1; RowRead expects ID,
  // version and text in columns 0 to 2.
  if (!Fill(read.document, collection, result.Text(0, 1), form)) return read;
  read.status = DbStatus::Ok;
  read.document.version = result.Int(0, 0);
  return read;
}

QueryRead PgReads::Run(PgConnection& connection, const Query& query, std::int64_t maxRows, DocumentForm form) const {
  QueryRead read;
  if (!IsValidQuery(query)) {
    read.status = DbStatus::Invalid;
    return read;
  }
  // Asks for one row more than allowed, which is how the check below notices an answer that is too
  // large: with maxRows 100, 100 rows pass and a 101st gives TooLarge.
  pg_sql::Statement statement = pg_sql::QueryStatement(_schema, query, maxRows + 1);
  PgResult result = connection.Exec(statement.sql, statement.params);
  if (!result.Ok()) {
    read.status = FromFailure(result.Failure());
    return read;
  }
  if (result.Rows() > maxRows) {
    read.status = DbStatus::TooLarge;
    return read;
  }
  read.documents.reserve(static_cast<std::size_t>(result.Rows()));
  for (int row = 0; row < result.Rows(); ++row) {
    DocumentRead one = RowRead(result, row, query.collection, form);
    // A damaged document fails the query rather than vanish from it.
    if (one.status != DbStatus::Ok) return QueryRead{};
    read.documents.push_back(std::move(one.document));
  }
  read.status = DbStatus::Ok;
  return read;
}

DocumentRead PgReads::RowRead(const PgResult& result, int row, const std::string& collection, DocumentForm form) {
  DocumentRead read;
  // Here the ID comes from the row, as a bytea in hex text; Read already has it from its caller.
  read.document.id = result.Bytes(row, 0);
  if (!Fill(read.document, collection, result.Text(row, 2), form)) return read;
  read.document.version = result.Int(row, 1);
  read.status = DbStatus::Ok;
  return read;
}

// A field counts as listed only when collection and field name both match the same entry of the
// schema.
bool PgReads::IsCounted(const CountQuery& query) const {
  const auto& counted = _schema.Schema().countedFields;
  return std::any_of(counted.begin(), counted.end(), [&](const CountedField& field) {
    return field.collection == query.collection && field.field == query.field;
  });
}

CountRead PgReads::Count(PgConnection& connection, const CountQuery& query) const {
  CountRead read;
  if (!IsValidCountQuery(query)) {
    read.status = DbStatus::Invalid;
    return read;
  }
  pg_sql::Statement statement = pg_sql::CountStatement(_schema, query, IsCounted(query));
  PgResult result = connection.Exec(statement.sql, statement.params);
  if (!result.Ok() || result.Rows() != 1) {
    // A count must come back as exactly one row. A statement that succeeded with another number of
    // rows is Failed, since it has no PgFailure to translate.
    read.status = result.Ok() ? DbStatus::Failed : FromFailure(result.Failure());
    return read;
  }
  read.count = result.Int(0, 0);
  read.status = DbStatus::Ok;
  return read;
}

}  // namespace zr::server
