/*
 * Declares a store decorator whose two running totals tell a benchmark when its writes have been
 * answered. Wrap the real store, hand this object to the code being measured, then watch
 * Acknowledged until it has grown by the expected number of writes. The totals start at zero and
 * are not reset, so a second measurement compares against a value read beforehand: from 10, three
 * more writes are done at 13.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store/document_store.h"

namespace zr::store_bench {

// Passes everything to another store and counts the acknowledged writes, so a
// benchmark can wait for writes the game itself does not await.
class WriteCountingStore final : public DocumentStore {
 public:
  // Keeps a reference and does not own the store, which must outlive this object.
  explicit WriteCountingStore(DocumentStore& store) : _store(store) {}

  // Includes failed writes: three answers with one failure give 3 here and 1 from Failed().
  int Acknowledged() const { return _counts->acknowledged; }
  int Failed() const { return _counts->failed; }

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override;
  void Set(const std::string& collection, const std::string& id, ValueMap document,
           WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  void SetRecord(const std::string& collection, const std::string& id, RecordDocument document,
                 WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override;
  void Count(CountQuery query, CountCompletion done) override;
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  void ListLocalAccounts(LocalAccountsCompletion done) override { _store.ListLocalAccounts(std::move(done)); }
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override;

 private:
  struct Counts {
    int acknowledged = 0;
    int failed = 0;
  };

  WriteCompletion Counting(WriteCompletion done);

  DocumentStore& _store;
  // Shared with the completions, which may outlive this object.
  std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
};

}  // namespace zr::store_bench
