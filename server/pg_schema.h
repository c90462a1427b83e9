#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_schema.h"
#include "server/pg_connection.h"

namespace zr::server {

// The tables, the trigger that keeps the rank counts and sends change
// notices, and the generated columns with their B-tree indexes. Applying is
// idempotent and safe while other server processes run: it happens in one
// transaction under an advisory lock.
//
//   documents(collection, id bytea, version, data jsonb)   one row per document
//     "r:<path>" bigint    generated: the integer at <path>, else NULL (ranked paths)
//     "e:<path>" text      generated: the string at <path>, else NULL (equality paths)
//   counted_fields(collection, field)                       fields whose counts are kept
//   value_counts(collection, field, value, n)               rows per value
//   tie_counts(collection, field, value, bucket, n)         rows per value and ID prefix
//   accounts(account_id), device_secrets(secret_hash, account_id)
class PgSchema {
 public:
  explicit PgSchema(StoreSchema schema) : _schema(std::move(schema)) {}

  // False when a path cannot be a column (invalid, or its name too long).
  bool Valid(std::string* error) const;
  bool Apply(PgConnection& connection, std::string* error) const;

  bool IsRanked(std::string_view path) const;
  bool IsEquality(std::string_view path) const;
  const StoreSchema& Schema() const { return _schema; }

  // Column names, quoted for SQL.
  static std::string RankedColumn(std::string_view path);
  static std::string EqualityColumn(std::string_view path);
  // '{Auth,FacebookID}': the path as a text-array literal (valid paths only).
  static std::string PathLiteral(std::string_view path);
  // SQL for the integer at the path, computed (for paths without a column).
  static std::string RankedExpression(std::string_view pathParameter);

 private:
  std::vector<std::string> RankedPaths() const;
  std::vector<std::string> ColumnStatements() const;
  // The drops of columns made in an older form; nullopt when they cannot be read.
  static std::optional<std::vector<std::string>> OldColumnDrops(PgConnection& connection);

  StoreSchema _schema;
};

// The channel on which every committed write is announced, with the payload
// "<collection>/<version>/<hex of the ID>".
inline constexpr const char* kChangeChannel = "zr_documents";

}  // namespace zr::server
