/*
 * Builds the text of the store's SQL and runs none of it. Statements that depend on a field path
 * are assembled around it, because a path inside an index expression or trigger cannot be a
 * parameter; the rest are fixed literals. Index statements and queries take their expressions from
 * the same functions, and they must stay the same text, as SQLite uses an expression index only
 * for a matching expression. Parameter numbers are a contract with the code that binds them. Paths
 * and collection names go in unescaped, so they must be checked before they get here.
 */
#include "platform/store/sqlite_sql.h"

namespace zr::sqlite_sql {
namespace {

// A dotted path steps into nested objects: stats.wins becomes '$.stats.wins', with the quotes part
// of the result.
std::string JsonPath(std::string_view path) { return "'$." + std::string(path) + "'"; }

// Index names are quoted identifiers: the path itself cannot hold a quote.
std::string IndexName(std::string_view kind, std::string_view path) {
  // The kind keeps several indexes on one path apart, as in "documents_rank_score" and
  // "documents_equal_score". Since they are created with IF NOT EXISTS, the name alone decides
  // whether an index is there: a changed expression under an old name would not reach existing
  // files.
  return "\"documents_" + std::string(kind) + "_" + std::string(path) + "\"";
}

// One counted-field upsert for the row `row` (NEW or OLD), adding `delta` (+1 or -1).
std::string CountUpsert(std::string_view table, std::string_view row, int delta) {
  // Joining counted_fields lets one set of triggers serve every counted field, including those
  // registered later. Changing a score from 5 to 7 takes 1 from the row for 5 and adds 1 to the
  // row for 7. A count that falls to 0 keeps its row, which adds nothing to a sum. The 'integer'
  // test has to agree with RankedExpression, or the triggers and a rebuild would count different
  // documents.
  std::string r(row);
  std::string path = "'$.' || f.field";
  bool ties = table == "tie_counts";
  // The WHERE also has a part in parsing: without one, SQLite could read the ON of ON CONFLICT as
  // a join condition of the SELECT.
  return "INSERT INTO " + std::string(table) + "(collection, field, value, " + (ties ? "bucket, " : "") +
         "n) SELECT f.collection, f.field, json_extract(" + r + ".data, " + path + "), " +
         (ties ? "substr(" + r + ".id, 1, " + std::to_string(kTieBucketLength) + "), " : "") +
         std::to_string(delta) + " FROM counted_fields f WHERE f.collection = " + r +
         ".collection AND json_type(" + r + ".data, " + path + ") = 'integer' ON CONFLICT DO UPDATE SET n = n + (" +
         std::to_string(delta) + ");";
}

std::string CountTrigger(std::string_view name, std::string_view event, bool removeOld, bool addNew) {
  std::string body;
  // Both tables change in the same trigger, so their totals agree. An update that leaves the value
  // alone subtracts and adds the same row, for no net change.
  for (std::string_view table : {"value_counts", "tie_counts"}) {
    if (removeOld) body += CountUpsert(table, "OLD", -1);
    if (addNew) body += CountUpsert(table, "NEW", +1);
  }
  return "CREATE TRIGGER IF NOT EXISTS " + std::string(name) + " AFTER " + std::string(event) +
         " ON documents BEGIN " + body + " END";
}

// Every index on an expression of the document: only documents for which it
// is not NULL take room in it.
std::string ExpressionIndexStatement(std::string_view kind, std::string_view path, const std::string& expression) {
  return "CREATE INDEX IF NOT EXISTS " + IndexName(kind, path) + " ON documents(collection, " + expression +
         ") WHERE " + expression + " IS NOT NULL";
}

// Collection names pass ^[A-Za-z][A-Za-z0-9_]*$, so a quoted literal of one is safe.
std::string Literal(std::string_view collection) { return "'" + std::string(collection) + "'"; }

// Needed because a path may hold a dot, which unquoted would split the name into a schema and a
// table.
std::string Quoted(const std::string& identifier) { return "\"" + identifier + "\""; }

std::string SearchTrigger(std::string_view event, std::string_view collection, std::string_view path,
                          std::string_view when, std::string_view body) {
  // The event is both the clause and the end of the trigger's name, so each search table has three
  // triggers of its own. The WHEN condition spares writes to other collections the work in the
  // body.
  return "CREATE TRIGGER IF NOT EXISTS " +
         Quoted(SearchTableName(collection, path) + "_" + std::string(event)) + " AFTER " + std::string(event) +
         (event == "UPDATE" ? " OF data" : "") + " ON documents WHEN " + std::string(when) + " BEGIN " +
         std::string(body) + " END";
}

std::string Bucket(std::string_view parameter) {
  // Must cut IDs exactly as CountUpsert does, since the results are compared with the buckets
  // stored there.
  return "substr(" + std::string(parameter) + ", 1, " + std::to_string(kTieBucketLength) + ")";
}

}  // namespace

// CASE without ELSE gives NULL for anything but an integer, so a missing field, 1.5 or the text
// "12" has no rank and stays out of the index.
std::string RankedExpression(std::string_view path) {
  return "(CASE json_type(data, " + JsonPath(path) + ") WHEN 'integer' THEN json_extract(data, " + JsonPath(path) +
         ") END)";
}

// Loses the JSON type: true and 1 both come out as 1, a missing field and a JSON null both as
// NULL. Queries that care pair it with TypeExpression.
std::string ValueExpression(std::string_view path) { return "json_extract(data, " + JsonPath(path) + ")"; }

std::string TypeExpression(std::string_view path) { return "json_type(data, " + JsonPath(path) + ")"; }

// An instant is an object with the key $ts, so {"at": {"$ts": 1700}} gives 1700 for the path at. A
// plain integer in the field gives NULL and is not taken for an instant.
std::string InstantExpression(std::string_view path) {
  std::string json = "'$." + std::string(path) + ".\"$ts\"'";
  return "(CASE json_type(data, " + json + ") WHEN 'integer' THEN json_extract(data, " + json + ") END)";
}

// The type test matters because json_array_length answers 0 for a value that is not an array. Here
// [] gives 0 and a text gives NULL.
std::string LengthExpression(std::string_view path) {
  return "(CASE json_type(data, " + JsonPath(path) + ") WHEN 'array' THEN json_array_length(data, " +
         JsonPath(path) + ") END)";
}

std::vector<std::string> SchemaStatements() {
  // The documents table keeps its rowid because search tables refer to their documents by it, and
  // local_accounts keeps one for its order. value_counts holds a number per value, and tie_counts
  // splits it by the start of the ID. Totals have no update trigger, since rewriting a document's
  // data does not change how many there are.
  return {
      "CREATE TABLE IF NOT EXISTS documents(collection TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, "
      "PRIMARY KEY (collection, id))",
      "CREATE TABLE IF NOT EXISTS counted_fields(collection TEXT NOT NULL, field TEXT NOT NULL, "
      "PRIMARY KEY (collection, field)) WITHOUT ROWID",
      "CREATE TABLE IF NOT EXISTS value_counts(collection TEXT NOT NULL, field TEXT NOT NULL, "
      "value INTEGER NOT NULL, n INTEGER NOT NULL, PRIMARY KEY (collection, field, value)) WITHOUT ROWID",
      "CREATE TABLE IF NOT EXISTS tie_counts(collection TEXT NOT NULL, field TEXT NOT NULL, "
      "value INTEGER NOT NULL, bucket TEXT NOT NULL, n INTEGER NOT NULL, "
      "PRIMARY KEY (collection, field, value, bucket)) WITHOUT ROWID",
      "CREATE TABLE IF NOT EXISTS local_accounts(id TEXT PRIMARY KEY NOT NULL)",
      "CREATE TABLE IF NOT EXISTS collection_counts(collection TEXT PRIMARY KEY NOT NULL, n INTEGER NOT NULL) "
      "WITHOUT ROWID",
      "CREATE TRIGGER IF NOT EXISTS documents_total_insert AFTER INSERT ON documents BEGIN "
      "INSERT INTO collection_counts(collection, n) VALUES (NEW.collection, 1) "
      "ON CONFLICT DO UPDATE SET n = n + 1; END",
      "CREATE TRIGGER IF NOT EXISTS documents_total_delete AFTER DELETE ON documents BEGIN "
      "UPDATE collection_counts SET n = n - 1 WHERE collection = OLD.collection; END",
      CountTrigger("documents_count_insert", "INSERT", false, true),
      CountTrigger("documents_count_update", "UPDATE OF data", true, true),
      CountTrigger("documents_count_delete", "DELETE", true, false),
  };
}

// Partial indexes: only documents holding the field take room in them. Every
// query that should use one compares the expression with an operator that
// implies IS NOT NULL, which is what the planner needs to pick it.
std::string RankedIndexStatement(std::string_view path) {
  // The columns follow the order of the ranked queries, value descending and then ID, so SQLite
  // can read the top rows straight from the index and stop at the limit without sorting.
  std::string ranked = RankedExpression(path);
  return "CREATE INDEX IF NOT EXISTS " + IndexName("rank", path) + " ON documents(collection, " + ranked +
         " DESC, id) WHERE " + ranked + " IS NOT NULL";
}

std::string EqualityIndexStatement(std::string_view path) {
  // With collection and value fixed, the ID as last column gives the matches already in the order
  // that EqualsSql asks for.
  std::string value = ValueExpression(path);
  return "CREATE INDEX IF NOT EXISTS " + IndexName("equal", path) + " ON documents(collection, " + value +
         ", id) WHERE " + value + " IS NOT NULL";
}

std::string InstantIndexStatement(std::string_view path) {
  // No ID column here or in the length index: the queries on them only count.
  return ExpressionIndexStatement("instant", path, InstantExpression(path));
}

std::string LengthIndexStatement(std::string_view path) {
  return ExpressionIndexStatement("length", path, LengthExpression(path));
}

std::string_view TableExistsSql() { return "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"; }

std::string_view BackfillCollectionCountsSql() {
  return "INSERT INTO collection_counts(collection, n) SELECT collection, COUNT(*) FROM documents GROUP BY collection";
}

std::string SearchTableName(std::string_view collection, std::string_view path) {
  return "search_" + std::string(collection) + "_" + std::string(path);
}

// Case-sensitive trigrams, as the lookup compares exactly. An update that
// leaves the text as it was (every login) leaves the index alone.
std::vector<std::string> SearchIndexStatements(std::string_view collection, std::string_view path) {
  // Each row carries the rowid of its document, which is how a match finds its way back. Values
  // that are not text get no row. IS NOT is used in the update condition because it treats NULL as
  // a value, so a field that appears or vanishes is noticed. The types are compared as well, since
  // the array [1] and the text "[1]" are both extracted as the same string.
  const std::string table = Quoted(SearchTableName(collection, path));
  const std::string inCollection = "NEW.collection = " + Literal(collection);
  auto value = [&](std::string_view row) { return "json_extract(" + std::string(row) + ".data, " + JsonPath(path) + ")"; };
  auto type = [&](std::string_view row) { return "json_type(" + std::string(row) + ".data, " + JsonPath(path) + ")"; };
  // A SELECT without FROM gives one row when its WHERE holds and none otherwise, which makes the
  // insert conditional.
  const std::string add = "INSERT INTO " + table + "(rowid, text) SELECT NEW.rowid, " + value("NEW") + " WHERE " +
                          type("NEW") + " = 'text';";
  // Deletes nothing when the old value was not text and so had no row.
  const std::string remove = "DELETE FROM " + table + " WHERE rowid = OLD.rowid;";
  return {
      "CREATE VIRTUAL TABLE IF NOT EXISTS " + table + " USING fts5(text, tokenize = 'trigram case_sensitive 1')",
      SearchTrigger("INSERT", collection, path, inCollection, add),
      SearchTrigger("UPDATE", collection, path,
                    inCollection + " AND (" + value("OLD") + " IS NOT " + value("NEW") + " OR " + type("OLD") +
                        " IS NOT " + type("NEW") + ")",
                    remove + " " + add),
      SearchTrigger("DELETE", collection, path, "OLD.collection = " + Literal(collection), remove),
  };
}

std::string BackfillSearchSql(std::string_view collection, std::string_view path) {
  // The 'text' test is that of the insert trigger, so filled rows and later ones follow the same
  // rule.
  return "INSERT INTO " + Quoted(SearchTableName(collection, path)) + "(rowid, text) SELECT rowid, " +
         ValueExpression(path) + " FROM documents WHERE collection = " + Literal(collection) + " AND " +
         TypeExpression(path) + " = 'text'";
}

// Clears the field's rows first, so the result does not depend on what was there. GROUP BY 3 means
// the third output column, the value: scores 5, 5 and 7 give the rows (5, 2) and (7, 1).
std::vector<std::string> RebuildCountsStatements(std::string_view path) {
  std::string ranked = RankedExpression(path);
  return {
      "DELETE FROM value_counts WHERE collection = ?1 AND field = ?2",
      "DELETE FROM tie_counts WHERE collection = ?1 AND field = ?2",
      "INSERT INTO value_counts(collection, field, value, n) SELECT ?1, ?2, " + ranked +
          ", COUNT(*) FROM documents WHERE collection = ?1 AND " + ranked + " IS NOT NULL GROUP BY 3",
      "INSERT INTO tie_counts(collection, field, value, bucket, n) SELECT ?1, ?2, " + ranked + ", " + Bucket("id") +
          ", COUNT(*) FROM documents WHERE collection = ?1 AND " + ranked + " IS NOT NULL GROUP BY 3, 4",
  };
}

std::string_view IsCountedSql() { return "SELECT 1 FROM counted_fields WHERE collection = ?1 AND field = ?2"; }

// For a field already registered, OR IGNORE changes no row, and that zero is how RegisterCounted
// knows to leave the counts alone.
std::string_view RegisterCountedSql() {
  return "INSERT OR IGNORE INTO counted_fields(collection, field) VALUES (?1, ?2)";
}

std::string_view BackfillLocalAccountsSql() {
  // Inserting in rowid order makes the accounts' list order follow that of their documents.
  return "INSERT OR IGNORE INTO local_accounts(id) SELECT id FROM documents WHERE collection = ?1 ORDER BY rowid";
}

std::string_view KeepLocalAccountSql() { return "INSERT OR IGNORE INTO local_accounts(id) VALUES (?1)"; }

// Rowid order is the order in which the accounts were first kept.
std::string_view ListLocalAccountsSql() { return "SELECT id FROM local_accounts ORDER BY rowid"; }

std::string_view ReadDocumentSql() { return "SELECT data FROM documents WHERE collection = ?1 AND id = ?2"; }

// An upsert and not INSERT OR REPLACE, which would delete the row and insert another: the rowid
// would change under the search tables, and an overwrite would fire the insert triggers and be
// counted as a new document.
std::string_view WriteDocumentSql() {
  return "INSERT INTO documents(collection, id, data) VALUES (?1, ?2, ?3) "
         "ON CONFLICT(collection, id) DO UPDATE SET data = excluded.data";
}

std::string_view AllDocumentsSql() { return "SELECT id, data FROM documents WHERE collection = ?1 ORDER BY id"; }

std::string_view IdEqualsSql() { return "SELECT id, data FROM documents WHERE collection = ?1 AND id = ?2"; }

// The value comparison is what the index serves; the type then drops values that are equal in SQL
// but not in JSON.
std::string EqualsSql(std::string_view path) {
  return "SELECT id, data FROM documents WHERE collection = ?1 AND " + ValueExpression(path) + " = ?2 AND " +
         TypeExpression(path) + " = ?3 ORDER BY id";
}

// A missing field has no type at all, so only an explicit null matches. The equality index cannot
// help, as it leaves NULL values out.
std::string EqualsNullSql(std::string_view path) {
  return "SELECT id, data FROM documents WHERE collection = ?1 AND " + TypeExpression(path) + " = 'null' ORDER BY id";
}

// The bound is inclusive, and documents with equal values come in ascending ID order.
std::string AtLeastDescendingSql(std::string_view path) {
  std::string ranked = RankedExpression(path);
  return "SELECT id, data FROM documents WHERE collection = ?1 AND " + ranked + " >= ?2 ORDER BY " + ranked +
         " DESC, id";
}

// IS NOT NULL is written out because no comparison here implies it. It keeps unranked documents
// out of the result and allows the partial index.
std::string TopDescendingSql(std::string_view path) {
  std::string ranked = RankedExpression(path);
  return "SELECT id, data FROM documents WHERE collection = ?1 AND " + ranked + " IS NOT NULL ORDER BY " + ranked +
         " DESC, id LIMIT ?2";
}

// The limit sits inside the subquery, where it stops the search; outside, it would only limit the
// single row of the count.
std::string SearchMatchesSql(std::string_view collection, std::string_view path, bool trigram) {
  return "SELECT COUNT(*) FROM (SELECT rowid FROM " + Quoted(SearchTableName(collection, path)) + " WHERE " +
         (trigram ? "text MATCH ?2" : "instr(text, ?3) > 0") + " LIMIT ?5)";
}

// The document's own field is checked again, so the index only narrows. The
// cross join keeps the index the outer loop: the planner would otherwise
// walk every document in ID order to skip the sort.
std::string SearchedContainsSql(std::string_view collection, std::string_view path, bool trigram) {
  // The limit applies after sorting by ID, so every match is fetched and sorted first. That is why
  // PrepareContains picks this statement only for few matches.
  std::string value = "json_extract(d.data, " + JsonPath(path) + ")";
  return "SELECT d.id, d.data FROM " + Quoted(SearchTableName(collection, path)) +
         " s CROSS JOIN documents d ON d.rowid = s.rowid WHERE " +
         (trigram ? "s.text MATCH ?2" : "instr(s.text, ?3) > 0") +
         " AND d.collection = ?1 AND json_type(d.data, " + JsonPath(path) + ") = 'text' AND instr(" + value +
         ", ?3) > 0 ORDER BY d.id LIMIT ?4";
}

// Walks the collection in ID order and stops once ?4 matches are found, so a common part ends it
// soon and a rare one may read the whole collection.
std::string ScanContainsSql(std::string_view path) {
  return "SELECT id, data FROM documents WHERE collection = ?1 AND " + TypeExpression(path) + " = 'text' AND instr(" +
         ValueExpression(path) + ", ?3) > 0 ORDER BY id LIMIT ?4";
}

// Reads one row per distinct value above ?3, however many documents share it. SUM over no rows is
// NULL, which COALESCE turns into 0.
std::string CountedGreaterSql() {
  return "SELECT COALESCE(SUM(n), 0) FROM value_counts WHERE collection = ?1 AND field = ?2 AND value > ?3";
}

// If buckets were two characters long, the ID "cd5" would add the stored counts of buckets below
// "cd" and then count the rows from "cd" up to but not including "cd5". Only that one bucket is
// counted row by row.
std::string CountedEqualBeforeSql(std::string_view path) {
  // Whole buckets of IDs that sort first, then the rows of the ID's own bucket
  // that do: IDs in [bucket, id) are exactly those.
  return "SELECT (SELECT COALESCE(SUM(n), 0) FROM tie_counts WHERE collection = ?1 AND field = ?2 AND value = ?3 "
         "AND bucket < " + Bucket("?4") + ") + (SELECT COUNT(*) FROM documents WHERE collection = ?1 AND " +
         RankedExpression(path) + " = ?3 AND id >= " + Bucket("?4") + " AND id < ?4)";
}

// Gives the same number as the counted form; a NULL rank fails the comparison, so unranked
// documents are left out here too.
std::string ScanGreaterSql(std::string_view path) {
  return "SELECT COUNT(*) FROM documents WHERE collection = ?1 AND " + RankedExpression(path) + " > ?3";
}

// Ties go by ascending ID, as in TopDescendingSql, so a count and a listing agree on who comes
// first.
std::string ScanEqualBeforeSql(std::string_view path) {
  return "SELECT COUNT(*) FROM documents WHERE collection = ?1 AND " + RankedExpression(path) +
         " = ?3 AND id < ?4";
}

// A collection that has never held a document has no row, and the outer COALESCE makes that 0.
std::string_view CountAllSql() {
  return "SELECT COALESCE((SELECT n FROM collection_counts WHERE collection = ?1), 0)";
}

// Inclusive: a document whose instant equals ?3 is counted.
std::string CountAtOrAfterSql(std::string_view path) {
  return "SELECT COUNT(*) FROM documents WHERE collection = ?1 AND " + InstantExpression(path) + " >= ?3";
}

// Strictly longer: with ?3 at 3, an array of four elements counts and one of three does not.
// Fields that are not arrays are NULL and do not count, even for a negative ?3.
std::string CountLongerThanSql(std::string_view path) {
  return "SELECT COUNT(*) FROM documents WHERE collection = ?1 AND " + LengthExpression(path) + " > ?3";
}

}  // namespace zr::sqlite_sql
