#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_schema.h"

namespace zr::sqlite_sql {

// Every SQL text of the SQLite backend is built here. The planner uses an
// expression index only when a query repeats the indexed expression exactly,
// so each expression has one builder, used by the index and by the queries.
//
// Paths given here must have passed IsValidFieldPath: they are the only
// caller-supplied text ever placed into SQL, and the pattern allows only
// letters, digits, '_' and '.'. Everything else (collections, IDs, values) is
// bound as a parameter.

// The field at `path` when it holds a JSON integer, else NULL. Ordering, range
// and count queries use this, so they all see only integers.
std::string RankedExpression(std::string_view path);
// The field at `path` as SQLite reads it (text, number, 0/1 for booleans).
std::string ValueExpression(std::string_view path);
// Its JSON type name: 'null', 'true', 'false', 'integer', 'real', 'text', ...
std::string TypeExpression(std::string_view path);
// The microseconds of the timestamp at `path` (stored as {"$ts": n}), else NULL.
std::string InstantExpression(std::string_view path);
// The number of entries of the array at `path`, else NULL.
std::string LengthExpression(std::string_view path);

// Schema: tables, triggers that keep the rank counts, and the indexes.
std::vector<std::string> SchemaStatements();
std::string RankedIndexStatement(std::string_view path);
std::string EqualityIndexStatement(std::string_view path);
std::string InstantIndexStatement(std::string_view path);
std::string LengthIndexStatement(std::string_view path);

// ?1 a table's name; one row when the table exists.
std::string_view TableExistsSql();
// Fills the kept number of documents per collection from the rows.
std::string_view BackfillCollectionCountsSql();

// The trigram index of one searched field: its table's name (unquoted, for
// TableExistsSql), the table and the triggers that keep it in step with the
// field's documents (its rowid is the document's), and its first filling.
std::string SearchTableName(std::string_view collection, std::string_view path);
std::vector<std::string> SearchIndexStatements(std::string_view collection, std::string_view path);
std::string BackfillSearchSql(std::string_view collection, std::string_view path);

// Rebuilds the counts of one counted field (?1 collection, ?2 field) from the rows.
std::vector<std::string> RebuildCountsStatements(std::string_view path);
// ?1 collection, ?2 field; one row when the field is counted.
std::string_view IsCountedSql();
std::string_view RegisterCountedSql();

// The accounts kept on this device, in the order they were recorded.
std::string_view BackfillLocalAccountsSql();     // ?1 the account collection
std::string_view KeepLocalAccountSql();          // ?1 id
std::string_view ListLocalAccountsSql();         // -> id

// ?1 collection, ?2 id -> data.
std::string_view ReadDocumentSql();
// ?1 collection, ?2 id, ?3 data.
std::string_view WriteDocumentSql();

// Queries: ?1 collection, then as noted -> id, data.
std::string_view AllDocumentsSql();
std::string_view IdEqualsSql();                               // ?2 id
std::string EqualsSql(std::string_view path);                 // ?2 value, ?3 JSON type name
std::string EqualsNullSql(std::string_view path);             // a JSON null at the path
std::string AtLeastDescendingSql(std::string_view path);      // ?2 minimum
std::string TopDescendingSql(std::string_view path);          // ?2 limit
// Text fields holding a part (?3), in ID order, at most ?4 of them. Through
// the trigram index's table: first the number of its matches, at most ?5,
// then those matches sorted; or by scanning the documents in ID order. The
// index matches a part of three characters or more as an FTS5 phrase (?2);
// a shorter one is sought in the table's own copy of the texts (`trigram`
// false), far smaller than the documents.
std::string SearchMatchesSql(std::string_view collection, std::string_view path, bool trigram);
std::string SearchedContainsSql(std::string_view collection, std::string_view path, bool trigram);
std::string ScanContainsSql(std::string_view path);

// Counts: ?1 collection, ?2 field, ?3 value, ?4 id -> one integer.
// Counted fields add up the kept counts; the others count rows.
std::string CountedGreaterSql();
std::string CountedEqualBeforeSql(std::string_view path);
std::string ScanGreaterSql(std::string_view path);
std::string ScanEqualBeforeSql(std::string_view path);
// ?1 collection -> the kept number of its documents.
std::string_view CountAllSql();
// ?1 collection, ?3 microseconds / length -> one integer.
std::string CountAtOrAfterSql(std::string_view path);
std::string CountLongerThanSql(std::string_view path);

// How many leading characters of a document ID form its tie bucket.
inline constexpr int kTieBucketLength = 2;

}  // namespace zr::sqlite_sql
