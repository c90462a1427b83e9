#include "server/pg_schema.h"

#include <algorithm>
#include <set>

#include "platform/store/store_names.h"

namespace zr::server {
namespace {

constexpr std::size_t kMaxIdentifier = 63;

const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS documents (collection text NOT NULL, id bytea NOT NULL, "
    "version bigint NOT NULL, data jsonb NOT NULL, PRIMARY KEY (collection, id))",
    "CREATE TABLE IF NOT EXISTS counted_fields (collection text NOT NULL, field text NOT NULL, "
    "PRIMARY KEY (collection, field))",
    "CREATE TABLE IF NOT EXISTS value_counts (collection text NOT NULL, field text NOT NULL, "
    "value bigint NOT NULL, n bigint NOT NULL, PRIMARY KEY (collection, field, value))",
    "CREATE TABLE IF NOT EXISTS tie_counts (collection text NOT NULL, field text NOT NULL, "
    "value bigint NOT NULL, bucket bytea NOT NULL, n bigint NOT NULL, PRIMARY KEY (collection, field, value, bucket))",
    "CREATE TABLE IF NOT EXISTS watches (collection text NOT NULL, id bytea NOT NULL, holder text NOT NULL, "
    "expires timestamptz NOT NULL, PRIMARY KEY (collection, id, holder))",
    "CREATE TABLE IF NOT EXISTS accounts (account_id text PRIMARY KEY, created_at timestamptz NOT NULL DEFAULT now())",
    "CREATE TABLE IF NOT EXISTS device_secrets (secret_hash bytea PRIMARY KEY, "
    "account_id text NOT NULL REFERENCES accounts, created_at timestamptz NOT NULL DEFAULT now())",
    // Every bare number in data is an integer (see pg_document_codec.h).
    "CREATE OR REPLACE FUNCTION zr_rank(v jsonb) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
    "$$ SELECT CASE WHEN jsonb_typeof(v) = 'number' THEN v::bigint END $$",
    // The generated columns call these rather than spelling the expression
    // out: PostgreSQL reads every generated column's stored expression tree
    // again for each statement that writes a document, and a call is a small
    // tree (a write-back's statements start 35-40 % faster). Being plpgsql,
    // they are not inlined back into the large tree.
    "CREATE OR REPLACE FUNCTION zr_rank_at(d jsonb, path text[]) RETURNS bigint LANGUAGE plpgsql IMMUTABLE "
    "PARALLEL SAFE AS $$ BEGIN RETURN zr_rank(d #> path); END $$",
    "CREATE OR REPLACE FUNCTION zr_text_at(d jsonb, path text[]) RETURNS text LANGUAGE plpgsql IMMUTABLE "
    "PARALLEL SAFE AS $$ BEGIN RETURN CASE WHEN jsonb_typeof(d #> path) = 'string' THEN d #>> path END; END $$",
};

// Generated columns made before the calls above hold the whole expression;
// they are made again (with their index) so every column takes the short form.
const char* const kOldGeneratedColumns =
    "SELECT a.attname FROM pg_attribute a JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
    "WHERE a.attrelid = 'documents'::regclass AND a.attgenerated = 's' AND NOT a.attisdropped "
    "AND a.attname ~ '^[re]:' AND pg_get_expr(d.adbin, d.adrelid) !~ '^zr_(rank|text)_at\\('";

// Announces the write when some server process watches the document (a
// notice takes a lock that serialises commits, so unwatched writes send
// none), then moves the row between the counts of each counted field whose
// value it changed: in the writer's transaction, so the counts always agree
// with the rows. A move takes the row out of its old value's count and its
// tie bucket's, and into the new value's. Count rows are locked in one order
// (field, then the lower value first): two writers moving rows in opposite
// directions never wait on each other. The moves are written out here rather
// than called as a function: every statement a trigger runs has its own
// start-up cost, and this one runs on every write.
const char* const kTrigger = R"SQL(
CREATE OR REPLACE FUNCTION zr_documents_changed() RETURNS trigger LANGUAGE plpgsql AS $fn$
DECLARE
  watched boolean;
  counted_fields_here text[];
  counted text;
  path text[];
  old_value bigint;
  new_value bigint;
  new_bucket bytea := substring(NEW.id from 1 for 2);
  old_bucket bytea;
  lower_first boolean;
  v bigint;
  b bytea;
  d bigint;
BEGIN
  -- One look-up for both questions: each statement a trigger runs costs a start.
  SELECT EXISTS (SELECT 1 FROM watches w WHERE w.collection = NEW.collection AND w.id = NEW.id),
         ARRAY(SELECT c.field FROM counted_fields c WHERE c.collection = NEW.collection ORDER BY c.field)
    INTO watched, counted_fields_here;
  IF watched THEN
    PERFORM pg_notify('zr_documents', NEW.collection || '/' || NEW.version || '/' || encode(NEW.id, 'hex'));
  END IF;
  FOREACH counted IN ARRAY counted_fields_here LOOP
    path := string_to_array(counted, '.');
    new_value := zr_rank(NEW.data #> path);
    old_value := NULL;
    IF TG_OP = 'UPDATE' THEN
      old_value := zr_rank(OLD.data #> path);
      old_bucket := substring(OLD.id from 1 for 2);
    END IF;
    CONTINUE WHEN old_value IS NOT DISTINCT FROM new_value;
    -- Move 1 and move 2: into the new value first when it is the lower one.
    lower_first := new_value IS NOT NULL AND (old_value IS NULL OR new_value < old_value);
    FOR m IN 1..2 LOOP
      IF (m = 1) = lower_first THEN
        v := new_value; b := new_bucket; d := 1;
      ELSE
        v := old_value; b := old_bucket; d := -1;
      END IF;
      CONTINUE WHEN v IS NULL;
      UPDATE value_counts SET n = n + d WHERE collection = NEW.collection AND field = counted AND value = v;
      IF NOT FOUND AND d > 0 THEN
        INSERT INTO value_counts AS k VALUES (NEW.collection, counted, v, d)
          ON CONFLICT (collection, field, value) DO UPDATE SET n = k.n + d;
      END IF;
      UPDATE tie_counts SET n = n + d
        WHERE collection = NEW.collection AND field = counted AND value = v AND bucket = b;
      IF NOT FOUND AND d > 0 THEN
        INSERT INTO tie_counts AS k VALUES (NEW.collection, counted, v, b, d)
          ON CONFLICT (collection, field, value, bucket) DO UPDATE SET n = k.n + d;
      END IF;
    END LOOP;
  END LOOP;
  RETURN NULL;
END
$fn$)SQL";

const char* const kTriggerBinding =
    "CREATE OR REPLACE TRIGGER documents_changed AFTER INSERT OR UPDATE OF data ON documents "
    "FOR EACH ROW EXECUTE FUNCTION zr_documents_changed()";

const char* const kRebuildCounts[] = {
    "DELETE FROM value_counts WHERE collection = $1 AND field = $2",
    "DELETE FROM tie_counts WHERE collection = $1 AND field = $2",
    "INSERT INTO value_counts SELECT $1::text, $2::text, v, count(*) FROM (SELECT zr_rank(data #> "
    "string_to_array($2::text, '.')) AS v "
    "FROM documents WHERE collection = $1::text) s WHERE v IS NOT NULL GROUP BY v",
    "INSERT INTO tie_counts SELECT $1::text, $2::text, v, b, count(*) FROM (SELECT zr_rank(data #> "
    "string_to_array($2::text, '.')) AS v, "
    "substring(id from 1 for 2) AS b FROM documents WHERE collection = $1::text) s WHERE v IS NOT NULL GROUP BY v, b",
};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = "cannot prepare the database: " + what;
  return false;
}

// Runs the statements of the schema's transaction in turn; the first that
// fails rolls it back.
bool RunEach(PgConnection& connection, const std::vector<std::string>& statements, std::string* error,
             const std::string& what) {
  for (const std::string& sql : statements) {
    if (!connection.Run(sql).Ok()) {
      connection.Rollback();
      return Fail(error, what);
    }
  }
  return true;
}

}  // namespace

std::string PgSchema::RankedColumn(std::string_view path) { return Quoted("r:" + std::string(path)); }

std::string PgSchema::EqualityColumn(std::string_view path) { return Quoted("e:" + std::string(path)); }

std::string PgSchema::PathLiteral(std::string_view path) {
  std::string literal(path);
  std::replace(literal.begin(), literal.end(), '.', ',');
  return "'{" + literal + "}'";
}

std::string PgSchema::RankedExpression(std::string_view pathParameter) {
  return "zr_rank(data #> " + std::string(pathParameter) + ")";
}

std::vector<std::string> PgSchema::RankedPaths() const {
  std::set<std::string> ranked(_schema.rankedPaths.begin(), _schema.rankedPaths.end());
  for (const CountedField& counted : _schema.countedFields) ranked.insert(counted.field);
  return {ranked.begin(), ranked.end()};
}

bool PgSchema::IsRanked(std::string_view path) const {
  std::vector<std::string> ranked = RankedPaths();
  return std::find(ranked.begin(), ranked.end(), path) != ranked.end();
}

bool PgSchema::IsEquality(std::string_view path) const {
  return std::find(_schema.equalityPaths.begin(), _schema.equalityPaths.end(), path) != _schema.equalityPaths.end();
}

bool PgSchema::Valid(std::string* error) const {
  std::vector<std::string> paths = RankedPaths();
  paths.insert(paths.end(), _schema.equalityPaths.begin(), _schema.equalityPaths.end());
  for (const std::string& path : paths) {
    // The index name "documents_r:<path>" must fit an identifier.
    if (!IsValidFieldPath(path) || path.size() + 12 > kMaxIdentifier) return Fail(error, "the path " + path);
  }
  for (const CountedField& counted : _schema.countedFields) {
    if (!IsValidCollectionName(counted.collection)) return Fail(error, "the collection " + counted.collection);
  }
  return true;
}

std::vector<std::string> PgSchema::ColumnStatements() const {
  std::vector<std::string> statements;
  for (const std::string& path : RankedPaths()) {
    std::string column = RankedColumn(path);
    statements.push_back("ALTER TABLE documents ADD COLUMN IF NOT EXISTS " + column +
                         " bigint GENERATED ALWAYS AS (zr_rank_at(data, " + PathLiteral(path) + ")) STORED");
    statements.push_back("CREATE INDEX IF NOT EXISTS " + Quoted("documents_r:" + path) + " ON documents (collection, " +
                         column + " DESC, id) WHERE " + column + " IS NOT NULL");
  }
  for (const std::string& path : _schema.equalityPaths) {
    std::string column = EqualityColumn(path);
    statements.push_back("ALTER TABLE documents ADD COLUMN IF NOT EXISTS " + column +
                         " text GENERATED ALWAYS AS (zr_text_at(data, " + PathLiteral(path) + ")) STORED");
    statements.push_back("CREATE INDEX IF NOT EXISTS " + Quoted("documents_e:" + path) + " ON documents (collection, " +
                         column + ", id) WHERE " + column + " IS NOT NULL");
  }
  return statements;
}

std::optional<std::vector<std::string>> PgSchema::OldColumnDrops(PgConnection& connection) {
  PgResult old = connection.Run(kOldGeneratedColumns);
  if (!old.Ok()) return std::nullopt;
  std::vector<std::string> drops;
  for (int row = 0; row < old.Rows(); ++row) {
    drops.push_back("ALTER TABLE documents DROP COLUMN " + Quoted(old.Text(row, 0)));
  }
  return drops;
}

bool PgSchema::Apply(PgConnection& connection, std::string* error) const {
  if (!Valid(error)) return false;
  if (!connection.Begin()) return Fail(error, "no connection");
  std::vector<std::string> statements = {"SELECT pg_advisory_xact_lock(7261011)"};
  statements.insert(statements.end(), std::begin(kTables), std::end(kTables));
  statements.push_back(kTrigger);
  statements.push_back("DROP FUNCTION IF EXISTS zr_count_move(text, text, bigint, bytea, bigint)");
  statements.push_back(kTriggerBinding);
  if (!RunEach(connection, statements, error, "a schema statement failed (see the log)")) return false;
  std::optional<std::vector<std::string>> columns = OldColumnDrops(connection);
  if (!columns) {
    connection.Rollback();
    return Fail(error, "the generated columns could not be read");
  }
  std::vector<std::string> added = ColumnStatements();
  columns->insert(columns->end(), added.begin(), added.end());
  if (!RunEach(connection, *columns, error, "a column statement failed (see the log)")) return false;
  for (const CountedField& counted : _schema.countedFields) {
    PgParams names = PgParams().Text(counted.collection).Text(counted.field);
    PgResult added = connection.Exec("INSERT INTO counted_fields VALUES ($1, $2) ON CONFLICT DO NOTHING", names);
    bool ok = added.Ok();
    for (const char* sql : kRebuildCounts) {
      if (ok && added.Affected() == 1) ok = connection.Exec(sql, names).Ok();
    }
    if (!ok) {
      connection.Rollback();
      return Fail(error, "counted fields");
    }
  }
  if (!connection.Commit()) return Fail(error, "commit");
  return true;
}

}  // namespace zr::server
