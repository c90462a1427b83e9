#pragma once

#include <string>

#include "platform/store/query.h"
#include "server/pg_connection.h"
#include "server/pg_schema.h"

namespace zr::server::pg_sql {

// Every SQL text of the reads is built here, with its parameters. Field paths
// reach the SQL text only as column names or text-array literals, and only
// after IsValidFieldPath (letters, digits, '_' and '.'); collections, IDs and
// values are always parameters.
struct Statement {
  std::string sql;
  PgParams params;

  // Adds a parameter and returns its placeholder ("$3"), so the SQL names only
  // the parameters it uses.
  std::string Text(std::string value);
  std::string Bytes(std::string value);
  std::string Int(std::int64_t value);
};

inline constexpr const char* kReadDocument =
    "SELECT version, data::text FROM documents WHERE collection = $1 AND id = $2::bytea";
// Several documents of one collection: $2 is a bytea[] of their IDs.
inline constexpr const char* kReadDocuments =
    "SELECT id, version, data::text FROM documents WHERE collection = $1 AND id = ANY($2::bytea[])";
inline constexpr const char* kReadDocumentForUpdate =
    "SELECT version, data::text FROM documents WHERE collection = $1 AND id = $2::bytea FOR UPDATE";

// Rows of id, version, data; at most `rowLimit` of them. The query must be valid.
Statement QueryStatement(const PgSchema& schema, const Query& query, std::int64_t rowLimit);

// One integer, the count the query asks for, in one statement (so one
// snapshot: a position never mixes two moments). `counted`: the field's
// counts are kept, so they are summed instead of rows counted.
Statement CountStatement(const PgSchema& schema, const CountQuery& query, bool counted);

}  // namespace zr::server::pg_sql
