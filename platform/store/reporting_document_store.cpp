/*
 * Forwards writes to the wrapped store with a completion of its own around the caller's, so that a
 * Failed outcome also reaches the shared failure callback.
 */
#include "platform/store/reporting_document_store.h"

namespace zr {

// The completion holds the shared pointer and not `this`, so it can run after the store is gone
// and then finds an empty callback.
WriteCompletion ReportingDocumentStore::Watching(std::vector<DocumentRef> documents, WriteCompletion done) const {
  return [report = _onWriteFailed, documents = std::move(documents), done = std::move(done)](StoreStatus status) {
    // The caller's completion may itself destroy this store; `*report` is tested after it, so the
    // report is then skipped.
    if (done) done(status);
    if (status == StoreStatus::Failed && *report) (*report)(documents);
  };
}

void ReportingDocumentStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                                 WriteCompletion done) {
  _store.Set(collection, id, std::move(document), Watching({{collection, id}}, std::move(done)));
}

void ReportingDocumentStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                                    WriteCompletion done) {
  _store.Update(collection, id, std::move(fields), Watching({{collection, id}}, std::move(done)));
}

void ReportingDocumentStore::Commit(WriteBatch batch, WriteCompletion done) {
  std::vector<DocumentRef> documents;
  // One entry per write, collected here because the batch is moved away below.
  for (const DocumentWrite& write : batch.Writes()) documents.push_back({write.collection, write.id});
  _store.Commit(std::move(batch), Watching(std::move(documents), std::move(done)));
}

void ReportingDocumentStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                            TransactionCompletion done) {
  auto report = _onWriteFailed;
  // A failed transaction is reported with the documents it reads, copied before `reads` is moved
  // into the call.
  std::vector<DocumentRef> documents = reads;
  _store.RunTransaction(std::move(reads), std::move(function),
                        [report, documents = std::move(documents), done = std::move(done)](TransactionOutcome outcome) {
                          if (done) done(outcome);
                          if (outcome == TransactionOutcome::Failed && *report) (*report)(documents);
                        });
}

}  // namespace zr
