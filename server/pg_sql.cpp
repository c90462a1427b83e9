/*
 * Turns a Query or CountQuery into one parameterised SQL statement. Each builder appends text to a
 * Statement, and adding a parameter hands back the placeholder to put in that text, so the two
 * grow together. Fields with a generated column are compared through that column and its index;
 * other paths are worked out from the JSON of each row. Counts can also come from the tables of
 * kept counts, and those branches must give the same number as counting the rows.
 */
#include "server/pg_sql.h"

#include <algorithm>

#include "server/pg_document_codec.h"

namespace zr::server::pg_sql {
namespace {

// The text ends in an open comparison, so a collection placeholder must follow it directly.
constexpr const char* kColumns = "SELECT id, version, data::text FROM documents WHERE collection = ";

// The path as a text-array parameter value: {Auth,FacebookID}.
std::string PathArray(const std::string& path) {
  // PathLiteral gives '{Auth,FacebookID}' with its SQL quotes. A bound value is not a literal, so
  // the first and last characters are cut off.
  std::string literal = PgSchema::PathLiteral(path);
  return literal.substr(1, literal.size() - 2);
}

// The ranked value of `field` in SQL: its generated column when it has one,
// else the expression on the path.
std::string Ranked(Statement& statement, const PgSchema& schema, const std::string& field) {
  // Counted fields are ranked too, so they always have a column here.
  if (schema.IsRanked(field)) return PgSchema::RankedColumn(field);
  // Each call in this form adds a parameter. A caller that needs the value twice keeps the
  // returned string and repeats it.
  return PgSchema::RankedExpression(statement.Text(PathArray(field)) + "::text[]");
}

// Equal values are ordered by ID ascending, the same tie rule that TiedBefore counts by.
Statement Ordered(const PgSchema& schema, const Query& query, std::int64_t rowLimit) {
  Statement statement;
  statement.sql = kColumns + statement.Text(query.collection);
  std::string ranked = Ranked(statement, schema, query.field);
  bool atLeast = query.kind == Query::Kind::FieldAtLeastDescending;
  // A comparison with NULL already drops documents without an integer at the path. The top list
  // has no comparison, and DESC puts NULLs first in PostgreSQL, so it must exclude them itself.
  statement.sql += " AND " + ranked + (atLeast ? " >= " + statement.Int(query.minimum) + "::bigint" : " IS NOT NULL");
  // Only the top list has a limit of its own: a limit of 50 under a row limit of 1000 asks for 50,
  // and a limit of 5000 asks for 1000.
  std::int64_t limit = atLeast ? rowLimit : std::min(query.limit, rowLimit);
  statement.sql += " ORDER BY " + ranked + " DESC, id LIMIT " + statement.Int(limit) + "::bigint";
  return statement;
}

Statement Equals(const PgSchema& schema, const Query& query, std::int64_t rowLimit) {
  Statement statement;
  statement.sql = kColumns + statement.Text(query.collection);
  const std::string* text = query.value.If<std::string>();
  // A PostgreSQL text value cannot hold a zero byte, so such a string is compared as jsonb, like
  // numbers and other values.
  if (text != nullptr && schema.IsEquality(query.field) && text->find('\0') == std::string::npos) {
    statement.sql += " AND " + PgSchema::EqualityColumn(query.field) + " = " + statement.Text(*text);
  } else {
    // A missing path gives NULL here, which equals nothing, so documents without the field are
    // left out.
    statement.sql += " AND data #> " + statement.Text(PathArray(query.field)) +
                     "::text[] = " + statement.Text(EncodeValueForPg(query.value)) + "::jsonb";
  }
  statement.sql += " ORDER BY id LIMIT " + statement.Int(rowLimit) + "::bigint";
  return statement;
}

// The text field holds the part, byte for byte (strpos compares exactly).
Statement Contains(const Query& query, std::int64_t rowLimit) {
  Statement statement;
  statement.sql = kColumns + statement.Text(query.collection);
  std::string path = statement.Text(PathArray(query.field)) + "::text[]";
  // The type test is needed because #>> turns other values into text as well: without it the
  // number 12 would contain "1". strpos counts from 1 and gives 0 when the part is absent.
  statement.sql += " AND jsonb_typeof(data #> " + path + ") = 'string' AND strpos(data #>> " + path + ", " +
                   statement.Text(*query.value.If<std::string>()) + ") > 0 ORDER BY id LIMIT " +
                   statement.Int(std::min(query.limit, rowLimit)) + "::bigint";
  return statement;
}

}  // namespace

std::string Statement::Text(std::string value) {
  params.Text(std::move(value));
  // The count is taken after adding, so the first parameter is $1. The number belongs to the value
  // just added, so the order in which one expression makes its calls does not matter.
  return "$" + std::to_string(params.Count());
}

std::string Statement::Bytes(std::string value) {
  params.Bytes(std::move(value));
  return "$" + std::to_string(params.Count());
}

std::string Statement::Int(std::int64_t value) {
  params.Int(value);
  return "$" + std::to_string(params.Count());
}

Statement QueryStatement(const PgSchema& schema, const Query& query, std::int64_t rowLimit) {
  Statement statement;
  switch (query.kind) {
    case Query::Kind::All:
      statement.sql =
          kColumns + statement.Text(query.collection) + " ORDER BY id LIMIT " + statement.Int(rowLimit) + "::bigint";
      return statement;
    case Query::Kind::IdEquals:
      // No limit is needed: collection and ID are the primary key, so at most one row matches.
      statement.sql = kColumns + statement.Text(query.collection) +
                      " AND id = " + statement.Bytes(*query.value.If<std::string>()) + "::bytea";
      return statement;
    case Query::Kind::FieldEquals:
      return Equals(schema, query, rowLimit);
    case Query::Kind::FieldAtLeastDescending:
    case Query::Kind::TopDescending:
      return Ordered(schema, query, rowLimit);
    case Query::Kind::FieldContains:
      return Contains(query, rowLimit);
  }
  return statement;
}

namespace {

// The documents whose value is greater, as a scalar subquery.
std::string Greater(Statement& statement, const PgSchema& schema, const CountQuery& query, bool counted,
                    const std::string& collection, const std::string& value) {
  if (counted) {
    // SUM over no rows is NULL, which would turn the whole addition in CountStatement into NULL;
    // COALESCE makes it 0. With 3 documents at 10 and 2 at 20, the answer for 10 is 2.
    return "SELECT COALESCE(SUM(n), 0) FROM value_counts WHERE collection = " + collection +
           " AND field = " + statement.Text(query.field) + " AND value > " + value;
  }
  return "SELECT count(*) FROM documents WHERE collection = " + collection + " AND " +
         Ranked(statement, schema, query.field) + " > " + value;
}

// The documents with an equal value whose ID sorts first. Counted: whole
// buckets of IDs that sort first, then the rows of the ID's own bucket that
// do (IDs in [bucket, id) are exactly those), through the index.
std::string TiedBefore(Statement& statement, const PgSchema& schema, const CountQuery& query, bool counted,
                       const std::string& collection, const std::string& value) {
  // For the ID "abcd" the bucket is "ab". Buckets below "ab" are summed from tie_counts, and only
  // rows from "ab" up to but not including "abcd" are counted one by one. This works because bytea
  // compares byte by byte, so every ID in a lower bucket sorts before this one.
  std::string id = statement.Bytes(query.id) + "::bytea";
  std::string rows = "SELECT count(*) FROM documents WHERE collection = " + collection + " AND " +
                     Ranked(statement, schema, query.field) + " = " + value + " AND id < " + id;
  if (!counted) return rows;
  std::string bucket = "substring(" + id + " from 1 for 2)";
  return "SELECT (SELECT COALESCE(SUM(n), 0) FROM tie_counts WHERE collection = " + collection +
         " AND field = " + statement.Text(query.field) + " AND value = " + value + " AND bucket < " + bucket + ") + (" +
         rows + " AND id >= " + bucket + ")";
}

// The counts of the statistics page, by the same rules as its own route: a
// timestamp is {"$ts": microseconds}, and only arrays have a length.
Statement StatisticsCount(const CountQuery& query) {
  Statement statement;
  statement.sql = "SELECT count(*) FROM documents WHERE collection = " + statement.Text(query.collection);
  if (query.kind == CountQuery::Kind::All) return statement;
  std::string path = PathArray(query.field);
  if (query.kind == CountQuery::Kind::AtOrAfter) {
    // The closing brace is replaced to go one step deeper: {A,B} becomes {A,B,$ts}. The dollar
    // sign is inside a parameter value, so it is not read as a placeholder.
    std::string instant = statement.Text(path.substr(0, path.size() - 1) + ",$ts}") + "::text[]";
    // The CASE keeps the cast away from values that are not numbers. Two conditions joined by AND
    // would not do, as SQL does not promise to test them in order.
    statement.sql += " AND (CASE WHEN jsonb_typeof(data #> " + instant + ") = 'number' THEN (data #>> " + instant +
                     ")::bigint END) >= " + statement.Int(query.since.time_since_epoch().count()) + "::bigint";
    return statement;
  }
  std::string array = statement.Text(path) + "::text[]";
  // jsonb_array_length raises an error on anything but an array, so the CASE gives NULL for those
  // and the row is not counted.
  statement.sql += " AND (CASE WHEN jsonb_typeof(data #> " + array + ") = 'array' THEN jsonb_array_length(data #> " +
                   array + ") END) > " + statement.Int(query.value) + "::bigint";
  return statement;
}

}  // namespace

Statement CountStatement(const PgSchema& schema, const CountQuery& query, bool counted) {
  if (query.kind == CountQuery::Kind::All || query.kind == CountQuery::Kind::AtOrAfter ||
      query.kind == CountQuery::Kind::LongerThan) {
    return StatisticsCount(query);
  }
  Statement statement;
  // Collection and value are added once, and both subqueries below name the same two placeholders.
  std::string collection = statement.Text(query.collection);
  std::string value = statement.Int(query.value) + "::bigint";
  // Starting from zero lets either term be appended with a plus, alone or together.
  std::string sql = "SELECT 0::bigint";
  // Greater takes the first term, EqualBeforeId the second, and the remaining kind both, which is
  // the number of documents ahead in the ranking. With values 30, 20 (ID a) and 20 (ID c), asking
  // for 20 and c gives 1 + 1 = 2.
  if (query.kind != CountQuery::Kind::EqualBeforeId) {
    sql += " + (" + Greater(statement, schema, query, counted, collection, value) + ")";
  }
  if (query.kind != CountQuery::Kind::Greater) {
    sql += " + (" + TiedBefore(statement, schema, query, counted, collection, value) + ")";
  }
  statement.sql = std::move(sql);
  return statement;
}

}  // namespace zr::server::pg_sql
