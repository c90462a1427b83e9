#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/document_store.h"

namespace zr {

// Passes everything to another store and tells `onWriteFailed` about every
// write the store refused or could not make (Failed, not NotFound), with the
// documents it was for, after the caller's own completion. Fire-and-forget
// writes are watched too: a failure is never only a line in the log.
class ReportingDocumentStore final : public DocumentStore {
 public:
  using WriteFailed = std::function<void(const std::vector<DocumentRef>& documents)>;

  ReportingDocumentStore(DocumentStore& store, WriteFailed onWriteFailed)
      : _store(store), _onWriteFailed(std::make_shared<WriteFailed>(std::move(onWriteFailed))) {}
  // Completions still on their way then report to no one.
  ~ReportingDocumentStore() override { *_onWriteFailed = {}; }

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override {
    _store.Get(collection, id, std::move(done));
  }
  void Set(const std::string& collection, const std::string& id, ValueMap document,
           WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override { _store.RunQuery(std::move(query), std::move(done)); }
  void Count(CountQuery query, CountCompletion done) override { _store.Count(std::move(query), std::move(done)); }
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  void ListLocalAccounts(LocalAccountsCompletion done) override { _store.ListLocalAccounts(std::move(done)); }
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override {
    return _store.Listen(collection, id, std::move(listener));
  }
  [[nodiscard]] ListenerHandle ListenPendingWrites(std::function<void(std::size_t)> listener) override {
    return _store.ListenPendingWrites(std::move(listener));
  }

 private:
  WriteCompletion Watching(std::vector<DocumentRef> documents, WriteCompletion done) const;

  DocumentStore& _store;
  // Shared with the completions, which may outlive this object.
  std::shared_ptr<WriteFailed> _onWriteFailed;
};

}  // namespace zr
