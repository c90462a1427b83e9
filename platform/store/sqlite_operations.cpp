/*
 * Carries out the store's reads, queries, counts and writes as SQL on one connection, taking the
 * statement text from sqlite_sql. PrepareSchema has to succeed on a file first, since the other
 * operations use the tables and triggers it makes. Batches and transactions share one path: take
 * the write lock, let ApplyWrites turn each write into a whole JSON text and upsert it, then
 * commit or roll back. The count and search tables are not touched by that path, because triggers
 * on the documents table keep them in step. Helpers hand errors up as false, nullptr or nullopt,
 * and the public operations turn these into a Failed status.
 */
#include "platform/store/sqlite_operations.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/store/sqlite_sql.h"
#include "platform/store/store_checks.h"
#include "platform/store/store_names.h"
#include "platform/store/value_json.h"

namespace zr::sqlite_ops {
namespace {

// Runs a statement that returns no rows.
bool Run(Statement* statement) {
  // Only Done on the first step counts as success, so a statement that yields a row is reported as
  // a failure too.
  if (statement == nullptr) return false;
  StatementScope scope(*statement);
  return statement->Next() == Statement::Step::Done;
}

// Stops at the first failure and undoes nothing, so the caller's transaction has to roll back what
// already ran. With `counted` given, its collection and field are bound as ?1 and ?2 of each
// statement, so the whole list must use those two numbers.
bool RunAll(SqliteDatabase& db, const std::vector<std::string>& statements, const CountedField* counted = nullptr) {
  for (const std::string& sql : statements) {
    // Prepared one at a time, just before running: SQLite resolves table names when it prepares,
    // and a later statement may need a table that an earlier one creates.
    Statement* statement = db.Prepare(sql);
    if (statement == nullptr) return false;
    if (counted != nullptr) statement->Bind(1, counted->collection).Bind(2, counted->field);
    if (!Run(statement)) return false;
  }
  return true;
}

// Has to run inside the schema transaction, so that the registration and the counts it promises
// are committed together. A registration without its counts would make ranks wrong from then on,
// because the next open would take the field as already counted.
bool RegisterCounted(SqliteDatabase& db, const CountedField& counted) {
  Statement* registration = db.Prepare(sqlite_sql::RegisterCountedSql());
  if (registration == nullptr) return false;
  registration->Bind(1, counted.collection).Bind(2, counted.field);
  if (!Run(registration)) return false;
  // No change means the field was registered before, and the triggers have kept its counts since.
  // Only a new registration pays for counting the existing rows. Changes() must be read before
  // another statement runs.
  if (db.Changes() == 0) return true;
  return RunAll(db, sqlite_sql::RebuildCountsStatements(counted.field), &counted);
}

// Paths and collection names become part of SQL text in index expressions, triggers and table
// names, where parameters cannot stand, so they are checked before any statement is built. The
// account collection is not among them, as it is only bound as a value.
bool SchemaIsValid(const StoreSchema& schema) {
  auto validPath = [](const std::string& path) { return IsValidFieldPath(path); };
  return std::all_of(schema.equalityPaths.begin(), schema.equalityPaths.end(), validPath) &&
         std::all_of(schema.rankedPaths.begin(), schema.rankedPaths.end(), validPath) &&
         std::all_of(schema.instantPaths.begin(), schema.instantPaths.end(), validPath) &&
         std::all_of(schema.lengthPaths.begin(), schema.lengthPaths.end(), validPath) &&
         std::all_of(schema.searchedFields.begin(), schema.searchedFields.end(), [](const SearchedField& searched) {
           return IsValidCollectionName(searched.collection) && IsValidFieldPath(searched.field);
         }) &&
         std::all_of(schema.countedFields.begin(), schema.countedFields.end(), [](const CountedField& counted) {
           return IsValidCollectionName(counted.collection) && IsValidFieldPath(counted.field);
         });
}

// The statements need the documents table to exist already.
std::vector<std::string> IndexStatements(const StoreSchema& schema) {
  std::set<std::string> ranked(schema.rankedPaths.begin(), schema.rankedPaths.end());
  // Counted fields need the rank index as well: the tie count looks up rows by exact value and ID
  // range. The set merges duplicates, so a ranked path "score" and a counted field "score" in two
  // collections give one index, whose first column is the collection.
  for (const CountedField& counted : schema.countedFields) ranked.insert(counted.field);
  std::vector<std::string> statements;
  for (const std::string& path : schema.equalityPaths) statements.push_back(sqlite_sql::EqualityIndexStatement(path));
  for (const std::string& path : ranked) statements.push_back(sqlite_sql::RankedIndexStatement(path));
  for (const std::string& path : schema.instantPaths) statements.push_back(sqlite_sql::InstantIndexStatement(path));
  for (const std::string& path : schema.lengthPaths) statements.push_back(sqlite_sql::LengthIndexStatement(path));
  return statements;
}

// The log line names the document but leaves out its contents.
bool Decode(std::string_view collection, std::string_view id, std::string_view json, ValueMap& data) {
  if (DecodeDocumentJson(json, data)) return true;
  Log("SQLite store: document " + std::string(collection) + "/" + std::string(id) + " is damaged");
  return false;
}

// Binds the operand of an equality query and the JSON type it must have.
void BindEquality(Statement& statement, const Value& value) {
  // The type is bound beside the value because SQL equality alone is too loose for JSON. A stored
  // true is extracted as 1, and 1 = 1.0 holds in SQL, so without ?3 a search for the integer 1
  // would also return documents holding true or 1.0.
  switch (value.Kind()) {
    case ValueKind::Bool:
      statement.Bind(2, std::int64_t{*value.If<bool>() ? 1 : 0}).Bind(3, *value.If<bool>() ? "true" : "false");
      break;
    case ValueKind::Int: statement.Bind(2, *value.If<std::int64_t>()).Bind(3, "integer"); break;
    case ValueKind::Double: statement.Bind(2, *value.If<double>()).Bind(3, "real"); break;
    case ValueKind::Text: statement.Bind(2, *value.If<std::string>()).Bind(3, "text"); break;
    default: break;  // null has a statement of its own
  }
}

// Query statements whose SQL names the field path, kept by shape so that a
// repeated query finds its statement without building its SQL again.
enum class Shape { Equals, EqualsNull, AtLeastDescending, TopDescending, ScanContains };

// A statement is looked up by shape and path alone, so a shape must always be paired with the same
// builder. The collection is left out because these statements take it as ?1, and one statement
// serves every collection.
Statement* PrepareShape(SqliteDatabase& db, Shape shape, const std::string& path, std::string (*buildSql)(std::string_view)) {
  return db.PrepareShape(static_cast<int>(shape), path, [&] { return buildSql(path); });
}

// Whether a table is yet to be made: a file made before it existed fills it
// from the documents, once, when it is new.
std::optional<bool> IsNewTable(SqliteDatabase& db, const std::string& name) {
  // Has to be asked before the CREATE statements run, since afterwards the table exists either
  // way. An error gives nullopt, so that it is not mistaken for a new table and followed by a
  // second fill.
  Statement* statement = db.Prepare(sqlite_sql::TableExistsSql());
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  statement->Bind(1, name);
  const Statement::Step step = statement->Next();
  if (step == Statement::Step::Error) return std::nullopt;
  return step == Statement::Step::Done;
}

// Past this many index matches a part is common enough that the documents in
// ID order reach a match sooner than sorting every match would.
constexpr std::int64_t kSortedMatchesCap = 1000;

// Parts shorter than a trigram cannot be looked up in the index.
bool HasTrigram(std::string_view part) {
  // Counts UTF-8 characters and not bytes, by skipping continuation bytes, whose top bits are 10.
  // "né" is three bytes but two characters, so it has no trigram; "née" has one.
  int characters = 0;
  for (char c : part) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters >= 3;
}

// The part as an FTS5 string: one phrase of its trigrams, quotes doubled.
std::string SearchPhrase(std::string_view part) {
  // The part say "hi" becomes "say ""hi""". Inside the quotes FTS5 reads words such as AND and
  // signs such as * as plain text and not as query syntax.
  std::string phrase = "\"";
  for (char c : part) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
  return phrase + "\"";
}

// Only a yes is remembered. A no is asked again each time, because another store on the same file
// may create the search table later.
std::optional<bool> IsSearched(SqliteDatabase& db, const Query& query) {
  if (db.KnownSearched(query.collection, query.field)) return true;
  std::optional<bool> isNew = IsNewTable(db, sqlite_sql::SearchTableName(query.collection, query.field));
  if (isNew && !*isNew) db.RememberSearched(query.collection, query.field);
  if (!isNew) return std::nullopt;
  return !*isNew;
}

// Whether the index's table narrows the look-up to few enough matches to sort.
std::optional<bool> FewMatches(SqliteDatabase& db, const Query& query, bool trigram, const std::string& phrase) {
  // Counts at most one match past the cap, so a very common part stops the count early: 1000
  // matches give 1000 and count as few, 1001 or more give 1001 and do not.
  Statement* statement = db.Prepare(sqlite_sql::SearchMatchesSql(query.collection, query.field, trigram));
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  // The SQL holds either ?2 or ?3, depending on `trigram`. Binding both is allowed, as SQLite
  // accepts any index up to the highest number used, here 5.
  statement->Bind(2, phrase).Bind(3, *query.value.If<std::string>()).Bind(5, kSortedMatchesCap + 1);
  // COUNT(*) yields a row even when nothing matches, so anything but a row is an error.
  if (statement->Next() != Statement::Step::Row) return std::nullopt;
  return statement->Integer(0) <= kSortedMatchesCap;
}

// A contains-query: through the trigram index's table when the field has one
// and the part is a rare one, else in ID order over the documents.
Statement* PrepareContains(SqliteDatabase& db, const Query& query) {
  // The operand must be text by now, as the pointer is dereferenced without a test.
  const std::string& part = *query.value.If<std::string>();
  const std::string phrase = SearchPhrase(part);
  const bool trigram = HasTrigram(part);
  std::optional<bool> searched = IsSearched(db, query);
  if (!searched) return nullptr;
  // A field without a search table goes straight to the scan. Both statements test the same field
  // and return the same order and limit, so the choice decides speed and not the result.
  std::optional<bool> few = *searched ? FewMatches(db, query, trigram, phrase) : false;
  if (!few) return nullptr;
  Statement* statement =
      *few ? db.Prepare(sqlite_sql::SearchedContainsSql(query.collection, query.field, trigram))
           : PrepareShape(db, Shape::ScanContains, query.field, sqlite_sql::ScanContainsSql);
  if (statement != nullptr) statement->Bind(2, phrase).Bind(3, part).Bind(4, query.limit);
  return statement;
}

// Hands back a statement ready to step, with its parameters bound, or nullptr if any preparation
// failed.
Statement* PrepareQuery(SqliteDatabase& db, const Query& query) {
  Statement* statement = nullptr;
  switch (query.kind) {
    case Query::Kind::All: statement = db.Prepare(sqlite_sql::AllDocumentsSql()); break;
    case Query::Kind::IdEquals:
      statement = db.Prepare(sqlite_sql::IdEqualsSql());
      if (statement != nullptr) statement->Bind(2, *query.value.If<std::string>());
      break;
    case Query::Kind::FieldEquals:
      // `= NULL` is never true in SQL, and json_extract gives NULL both for a JSON null and for a
      // missing field. The separate statement asks json_type instead, which tells the two apart.
      if (query.value.IsNull()) {
        statement = PrepareShape(db, Shape::EqualsNull, query.field, sqlite_sql::EqualsNullSql);
        break;
      }
      statement = PrepareShape(db, Shape::Equals, query.field, sqlite_sql::EqualsSql);
      if (statement != nullptr) BindEquality(*statement, query.value);
      break;
    case Query::Kind::FieldAtLeastDescending:
      statement = PrepareShape(db, Shape::AtLeastDescending, query.field, sqlite_sql::AtLeastDescendingSql);
      if (statement != nullptr) statement->Bind(2, query.minimum);
      break;
    case Query::Kind::TopDescending:
      statement = PrepareShape(db, Shape::TopDescending, query.field, sqlite_sql::TopDescendingSql);
      if (statement != nullptr) statement->Bind(2, query.limit);
      break;
    case Query::Kind::FieldContains: statement = PrepareContains(db, query); break;
  }
  // The statements above agree on ?1 as the collection, which lets each case bind only what is its
  // own.
  if (statement != nullptr) statement->Bind(1, query.collection);
  return statement;
}

// The count statements share one numbering: ?1 collection, ?2 field, ?3 the value to compare with
// and ?4 the ID. New count SQL has to keep to it.
std::optional<std::int64_t> CountRows(SqliteDatabase& db, std::string_view sql, const CountQuery& query) {
  Statement* statement = db.Prepare(sql);
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  // Instants are stored as integers, so the time goes in as its raw tick count, which has to be in
  // the unit of the stored ones.
  const std::int64_t value =
      query.kind == CountQuery::Kind::AtOrAfter ? query.since.time_since_epoch().count() : query.value;
  statement->Bind(1, query.collection).Bind(2, query.field).Bind(3, value).Bind(4, query.id);
  if (statement->Next() != Statement::Step::Row) return std::nullopt;
  return statement->Integer(0);
}

// A field that is not counted is no error: Count then scans the documents for the same answer.
// Only a yes is remembered, since a field may be registered later by another store, while nothing
// here removes a registration.
std::optional<bool> IsCounted(SqliteDatabase& db, const CountQuery& query) {
  if (db.KnownCounted(query.collection, query.field)) return true;
  Statement* statement = db.Prepare(sqlite_sql::IsCountedSql());
  if (statement == nullptr) return std::nullopt;
  StatementScope scope(*statement);
  statement->Bind(1, query.collection).Bind(2, query.field);
  Statement::Step step = statement->Next();
  if (step == Statement::Step::Error) return std::nullopt;
  if (step == Statement::Step::Row) db.RememberCounted(query.collection, query.field);
  return step == Statement::Step::Row;
}

// The one statement of a count that is not a rank, or nothing for a rank.
std::optional<std::string> StatisticsCountSql(const CountQuery& query) {
  switch (query.kind) {
    case CountQuery::Kind::All: return std::string(sqlite_sql::CountAllSql());
    case CountQuery::Kind::AtOrAfter: return sqlite_sql::CountAtOrAfterSql(query.field);
    case CountQuery::Kind::LongerThan: return sqlite_sql::CountLongerThanSql(query.field);
    // These three are put together from up to two counts, so Count takes the empty result as its
    // sign to go on.
    case CountQuery::Kind::Greater:
    case CountQuery::Kind::EqualBeforeId:
    case CountQuery::Kind::Ahead: break;
  }
  return std::nullopt;
}

// Replaces the whole stored text, so a caller changing some fields must pass the merged document.
bool StoreText(SqliteDatabase& db, const std::string& collection, const std::string& id, std::string_view json) {
  Statement* statement = db.Prepare(sqlite_sql::WriteDocumentSql());
  if (statement == nullptr) return false;
  statement->Bind(1, collection).Bind(2, id).Bind(3, json);
  return Run(statement);
}

// The writes inside an open transaction; stops at the first that cannot be made.
StoreStatus ApplyWrites(SqliteDatabase& db, const std::vector<DocumentWrite>& writes) {
  // Leaves the transaction open whatever happens: the caller commits on Ok and must roll back
  // otherwise, because writes before the failing one have already been made.
  for (const DocumentWrite& write : writes) {
    std::optional<ValueMap> stored;
    if (write.kind == DocumentWrite::Kind::Update) {
      // Read inside the transaction, so an update sees what earlier writes of the same batch did:
      // one setting a and a second setting b on the same document leave both set.
      ReadResult current = ReadDocument(db, write.collection, write.id);
      if (current.status == StoreStatus::Failed) return StoreStatus::Failed;
      // A missing document is not refused here. `stored` stays empty and EncodeWrite decides the
      // status, while a damaged document has already ended the loop as Failed.
      if (current.status == StoreStatus::Ok) stored = std::move(current.snapshot.Data);
    }
    EncodedWrite encoded = EncodeWrite(write, std::move(stored));
    if (encoded.status != StoreStatus::Ok) return encoded.status;
    if (!StoreText(db, write.collection, write.id, encoded.json)) return StoreStatus::Failed;
  }
  return StoreStatus::Ok;
}

// Repeated IDs are ignored by the statement, so keeping an account again succeeds and does not
// move it in the list.
bool KeepLocalAccounts(SqliteDatabase& db, const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    Statement* statement = db.Prepare(sqlite_sql::KeepLocalAccountSql());
    if (statement == nullptr) return false;
    statement->Bind(1, id);
    if (!Run(statement)) return false;
  }
  return true;
}

bool PrepareSearch(SqliteDatabase& db, const SearchedField& searched) {
  std::optional<bool> isNew = IsNewTable(db, sqlite_sql::SearchTableName(searched.collection, searched.field));
  if (!isNew || !RunAll(db, sqlite_sql::SearchIndexStatements(searched.collection, searched.field))) return false;
  // Filled only when new. In an existing table the triggers have added the rows already, and a
  // second fill would insert the same rowids again.
  return !*isNew || db.Execute(sqlite_sql::BackfillSearchSql(searched.collection, searched.field));
}

bool BackfillLocalAccounts(SqliteDatabase& db, const std::string& accountCollection) {
  Statement* statement = db.Prepare(sqlite_sql::BackfillLocalAccountsSql());
  if (statement == nullptr) return false;
  statement->Bind(1, accountCollection);
  return Run(statement);
}

// A write to a document outside `reads` refuses the whole plan, since its decision could not have
// rested on that document's state. An empty plan passes, so a transaction that writes nothing
// still ends as Committed.
bool WritesOnlyRead(const std::vector<DocumentWrite>& writes, const std::vector<DocumentRef>& reads) {
  return std::all_of(writes.begin(), writes.end(), [&](const DocumentWrite& write) {
    return std::any_of(reads.begin(), reads.end(), [&](const DocumentRef& read) {
      return read.collection == write.collection && read.id == write.id;
    });
  });
}

// Done means there is no point in trying again, be it a success or a failure. Conflict means the
// file was busy and the same transaction may succeed on another try.
enum class Attempt { Done, Conflict };

// One try of a transaction; `outcome` is set when the try is Done.
Attempt TryTransaction(SqliteDatabase& db, const std::vector<DocumentRef>& reads, const TransactionFunction& function,
                       TransactionOutcome& outcome) {
  // Set first, so that each early return below reports Failed unless a later step knows better.
  outcome = TransactionOutcome::Failed;
  // The write lock is taken before the reads, so no other connection can change these documents
  // between the reading and the writing.
  if (!db.BeginWrite()) return db.LastWasBusy() ? Attempt::Conflict : Attempt::Done;
  std::vector<DocumentSnapshot> snapshots;
  for (const DocumentRef& read : reads) {
    ReadResult result = ReadDocument(db, read.collection, read.id);
    if (result.status == StoreStatus::Failed) {
      db.Rollback();
      return Attempt::Done;
    }
    // A missing document keeps its place, with its Id set and Exists not set here, so snapshots[i]
    // belongs to reads[i].
    snapshots.push_back(std::move(result.snapshot));
  }
  // Called with the write lock held, so a slow function keeps other writers waiting. After a
  // conflict at commit it is called again with fresh snapshots, so its effects outside the plan
  // may happen more than once.
  TransactionPlan plan = function(snapshots);
  // Stays Failed for an aborted plan and for one that writes an unread document, which sends both
  // to the rollback below; only `outcome` tells them apart.
  StoreStatus status = StoreStatus::Failed;
  if (plan.Aborted()) outcome = TransactionOutcome::Aborted;
  else if (WritesOnlyRead(plan.Writes(), reads)) status = ApplyWrites(db, plan.Writes());
  if (status != StoreStatus::Ok) {
    if (status == StoreStatus::NotFound) outcome = TransactionOutcome::NotFound;
    db.Rollback();
    return Attempt::Done;
  }
  if (db.Commit()) {
    outcome = TransactionOutcome::Committed;
    return Attempt::Done;
  }
  return db.LastWasBusy() ? Attempt::Conflict : Attempt::Done;
}

}  // namespace

// Everything happens in one write transaction, so a failure leaves the file as it was. It can run
// at every open: the statements skip what exists, and the fills run only for what is new.
bool PrepareSchema(SqliteDatabase& db, const StoreSchema& schema, StoreOpenError* error) {
  auto fail = [&](std::string_view what) {
    // The reason is taken before the rollback, whose own result could replace SQLite's last error
    // on the connection.
    StoreOpenError failure = db.Failure(std::string("cannot prepare the store: ") + std::string(what));
    db.Rollback();
    if (error != nullptr) *error = std::move(failure);
    return false;
  };
  if (!SchemaIsValid(schema)) return fail("invalid schema names");
  if (!db.BeginWrite()) return fail("the file is locked");
  // Both questions come before SchemaStatements creates the tables; asked later, the answer would
  // always be no and an older file would never be filled.
  std::optional<bool> backfill = IsNewTable(db, "local_accounts");
  std::optional<bool> newTotals = IsNewTable(db, "collection_counts");
  if (!backfill || !newTotals) return fail("schema");
  // Tables come before the indexes, which are built on documents.
  if (!RunAll(db, sqlite_sql::SchemaStatements()) || !RunAll(db, IndexStatements(schema))) return fail("schema");
  // A file from before this table existed does not say which accounts are local, so each document
  // in the account collection is taken as one.
  if (*backfill && !schema.accountCollection.empty() && !BackfillLocalAccounts(db, schema.accountCollection))
    return fail("local accounts");
  // Safe to run after the trigger is in place, since the lock keeps other writers out and no
  // document is counted twice. On a later open it would fail on the primary key.
  if (*newTotals && !db.Execute(sqlite_sql::BackfillCollectionCountsSql())) return fail("collection counts");
  for (const SearchedField& searched : schema.searchedFields) {
    if (!PrepareSearch(db, searched)) return fail("search index");
  }
  for (const CountedField& counted : schema.countedFields) {
    if (!RegisterCounted(db, counted)) return fail("counted fields");
  }
  if (!db.Commit()) return fail("commit");
  return true;
}

// The result starts as Failed, so the early returns report refused names and SQLite errors without
// setting anything.
ReadResult ReadDocument(SqliteDatabase& db, const std::string& collection, const std::string& id, bool keepText) {
  ReadResult result;
  if (!IsValidDocumentRef(collection, id)) return result;
  Statement* statement = db.Prepare(sqlite_sql::ReadDocumentSql());
  if (statement == nullptr) return result;
  StatementScope scope(*statement);
  statement->Bind(1, collection).Bind(2, id);
  Statement::Step step = statement->Next();
  if (step == Statement::Step::Error) return result;
  // Set before the row is looked at, so a NotFound snapshot still says which document was asked
  // for.
  result.snapshot.Id = id;
  if (step == Statement::Step::Done) {
    result.status = StoreStatus::NotFound;
    return result;
  }
  if (!Decode(collection, id, statement->Text(0), result.snapshot.Data)) {
    // Drops whatever was decoded before the damage, so no half-filled document leaves with the
    // Failed status.
    result.snapshot = {};
    return result;
  }
  result.status = StoreStatus::Ok;
  result.snapshot.Exists = true;
  // Copied while the statement still stands on its row, because the column's text does not outlive
  // the next step or reset.
  if (keepText) result.json = std::string(statement->Text(0));
  return result;
}

// The result is all or nothing: an error after some rows discards those already gathered.
std::pair<StoreStatus, QuerySnapshot> RunQuery(SqliteDatabase& db, const Query& query) {
  if (!IsValidQuery(query)) return {StoreStatus::Failed, {}};
  Statement* statement = PrepareQuery(db, query);
  if (statement == nullptr) return {StoreStatus::Failed, {}};
  StatementScope scope(*statement);
  QuerySnapshot result;
  if (query.kind == Query::Kind::TopDescending) {
    // Capped so that a huge limit does not claim memory for documents that may not exist. A limit
    // of 50 reserves 50 places, a limit of 5000 only 1000.
    result.Documents.reserve(static_cast<std::size_t>(std::min<std::int64_t>(query.limit, 1000)));
  }
  // All rows are stepped through first and decoded after, so that SQLite and
  // the parser each run with their own code and data in cache.
  std::string texts;
  // Where each text ends in `texts`: "abc" and "de" give 3 and 5, so the second is [3, 5). Offsets
  // are kept and not views, because appending may move the buffer.
  std::vector<std::size_t> ends;
  texts.reserve(64 * result.Documents.capacity());
  Statement::Step step;
  while ((step = statement->Next()) == Statement::Step::Row) {
    // Data stays empty until the loop below; documents and `ends` grow together, so index i means
    // the same row in both.
    result.Documents.push_back({std::string(statement->Text(0)), true, {}});
    texts += statement->Text(1);
    ends.push_back(texts.size());
  }
  if (step == Statement::Step::Error) return {StoreStatus::Failed, {}};
  std::size_t start = 0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    DocumentSnapshot& document = result.Documents[i];
    std::string_view text(texts.data() + start, ends[i] - start);
    // A damaged document fails the query rather than vanish from it.
    if (!Decode(query.collection, document.Id, text, document.Data)) return {StoreStatus::Failed, {}};
    start = ends[i];
  }
  return {StoreStatus::Ok, std::move(result)};
}

// The answer for Ahead is the number of documents that sort before the given one, highest value
// first and ties by ID. With a=80, b=90, c=80 and d=70, asking for 80 and "c" gives 1 greater plus
// 1 tied, so 2.
std::pair<StoreStatus, std::int64_t> Count(SqliteDatabase& db, const CountQuery& query) {
  if (!IsValidCountQuery(query)) return {StoreStatus::Failed, 0};
  if (std::optional<std::string> sql = StatisticsCountSql(query)) {
    std::optional<std::int64_t> count = CountRows(db, *sql, query);
    return count ? std::pair{StoreStatus::Ok, *count} : std::pair{StoreStatus::Failed, std::int64_t{0}};
  }
  std::optional<bool> counted = IsCounted(db, query);
  if (!counted) return {StoreStatus::Failed, 0};
  // Both start at zero, so the half that a kind does not ask for adds nothing; only a failed count
  // leaves one empty.
  std::optional<std::int64_t> greater = 0;
  std::optional<std::int64_t> tied = 0;
  if (query.kind != CountQuery::Kind::EqualBeforeId) {
    greater = CountRows(db, *counted ? sqlite_sql::CountedGreaterSql() : sqlite_sql::ScanGreaterSql(query.field), query);
  }
  if (query.kind != CountQuery::Kind::Greater) {
    tied = CountRows(db,
                     *counted ? sqlite_sql::CountedEqualBeforeSql(query.field)
                              : sqlite_sql::ScanEqualBeforeSql(query.field),
                     query);
  }
  if (!greater || !tied) return {StoreStatus::Failed, 0};
  return {StoreStatus::Ok, *greater + *tied};
}

StoreStatus WriteDocuments(SqliteDatabase& db, const WriteBatch& batch) {
  if (!IsValidBatch(batch)) return StoreStatus::Failed;
  if (!db.BeginWrite()) return StoreStatus::Failed;
  StoreStatus status = ApplyWrites(db, batch.Writes());
  // Kept in the same transaction as the documents, so an account is not listed as local when its
  // batch failed.
  if (status == StoreStatus::Ok && !KeepLocalAccounts(db, batch.LocalAccounts())) status = StoreStatus::Failed;
  // NotFound from an update reaches the caller as it is, after the batch's earlier writes are
  // undone.
  if (status != StoreStatus::Ok) {
    db.Rollback();
    return status;
  }
  return db.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

std::pair<StoreStatus, std::vector<std::string>> ListLocalAccounts(SqliteDatabase& db) {
  Statement* statement = db.Prepare(sqlite_sql::ListLocalAccountsSql());
  if (statement == nullptr) return {StoreStatus::Failed, {}};
  StatementScope scope(*statement);
  std::vector<std::string> ids;
  Statement::Step step;
  while ((step = statement->Next()) == Statement::Step::Row) ids.emplace_back(statement->Text(0));
  // An error midway gives no IDs at all, so a partial list is not taken for the whole.
  if (step == Statement::Step::Error) return {StoreStatus::Failed, {}};
  return {StoreStatus::Ok, std::move(ids)};
}

TransactionOutcome RunTransaction(SqliteDatabase& db, const std::vector<DocumentRef>& reads,
                                  const TransactionFunction& function) {
  // At least one read is required: a plan may write only what was read, so a transaction without
  // reads could change nothing.
  bool validReads = !reads.empty() && std::all_of(reads.begin(), reads.end(), [](const DocumentRef& read) {
    return IsValidDocumentRef(read.collection, read.id);
  });
  if (!validReads) return TransactionOutcome::Failed;
  TransactionOutcome outcome = TransactionOutcome::Failed;
  // Only conflicts come round again, and there is no pause between tries in this loop.
  for (int attempt = 0; attempt < kMaxTransactionAttempts; ++attempt) {
    if (TryTransaction(db, reads, function, outcome) == Attempt::Done) return outcome;
  }
  // The caller sees the same Failed as for other errors; only this line tells that the file stayed
  // busy.
  Log("SQLite store: transaction gave up after repeated conflicts");
  return TransactionOutcome::Failed;
}

}  // namespace zr::sqlite_ops
