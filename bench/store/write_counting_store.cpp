/*
 * Forwards store calls to the wrapped store and tallies the outcome of plain writes. Set, Update,
 * Commit and SetRecord send their completion through Counting, which wraps it so the tally is
 * updated before the caller hears the result. Reads, queries, listeners and transactions pass
 * through with their callbacks untouched, so a write made inside a transaction does not show in
 * the counts.
 */
#include "write_counting_store.h"

namespace zr::store_bench {

void WriteCountingStore::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  _store.Get(collection, id, std::move(done));
}

void WriteCountingStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                             WriteCompletion done) {
  _store.Set(collection, id, std::move(document), Counting(std::move(done)));
}

void WriteCountingStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                                WriteCompletion done) {
  _store.Update(collection, id, std::move(fields), Counting(std::move(done)));
}

void WriteCountingStore::Commit(WriteBatch batch, WriteCompletion done) {
  // A batch has one completion, so it adds one to the count however many writes it holds.
  _store.Commit(std::move(batch), Counting(std::move(done)));
}

void WriteCountingStore::SetRecord(const std::string& collection, const std::string& id, RecordDocument document,
                                   WriteCompletion done) {
  _store.SetRecord(collection, id, std::move(document), Counting(std::move(done)));
}

void WriteCountingStore::RunQuery(Query query, QueryCompletion done) {
  _store.RunQuery(std::move(query), std::move(done));
}

void WriteCountingStore::Count(CountQuery query, CountCompletion done) {
  _store.Count(std::move(query), std::move(done));
}

void WriteCountingStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                        TransactionCompletion done) {
  _store.RunTransaction(std::move(reads), std::move(function), std::move(done));
}

ListenerHandle WriteCountingStore::Listen(const std::string& collection, const std::string& id,
                                          DocumentListener listener) {
  return _store.Listen(collection, id, std::move(listener));
}

// The tally goes up before `done` runs, so a completion that reads Acknowledged() already finds
// itself included. An empty `done` is allowed and the write is still counted.
WriteCompletion WriteCountingStore::Counting(WriteCompletion done) {
  return [counts = _counts, done = std::move(done)](StoreStatus status) {
    ++counts->acknowledged;
    if (status != StoreStatus::Ok) ++counts->failed;
    if (done) done(status);
  };
}

}  // namespace zr::store_bench
