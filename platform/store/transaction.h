#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/store/document_snapshot.h"
#include "platform/store/write_batch.h"

namespace zr {

struct DocumentRef {
  std::string collection;
  std::string id;
};

// What a transaction function decided: write these (each to one of the
// documents it read; a write elsewhere fails the transaction), or abort and
// write nothing.
class TransactionPlan {
 public:
  static TransactionPlan Abort() { return TransactionPlan(); }
  static TransactionPlan Write(std::vector<DocumentWrite> writes) { return TransactionPlan(std::move(writes)); }
  static TransactionPlan Update(const DocumentRef& document, FieldUpdates fields) {
    return Write({DocumentWrite{DocumentWrite::Kind::Update, document.collection, document.id, std::move(fields)}});
  }
  static TransactionPlan Set(const DocumentRef& document, ValueMap data) {
    return Write({DocumentWrite{DocumentWrite::Kind::Set, document.collection, document.id, std::move(data)}});
  }

  bool Aborted() const { return _aborted; }
  const std::vector<DocumentWrite>& Writes() const { return _writes; }

 private:
  TransactionPlan() = default;
  explicit TransactionPlan(std::vector<DocumentWrite> writes) : _aborted(false), _writes(std::move(writes)) {}

  bool _aborted = true;
  std::vector<DocumentWrite> _writes;
};

// Runs on a store worker thread or on the main thread, possibly several times
// (once per attempt). It must use only the snapshots it gets (one per read, in
// the order asked, missing documents included) and values fixed before the
// transaction started: no game state, no store calls.
using TransactionFunction = std::function<TransactionPlan(const std::vector<DocumentSnapshot>&)>;

// How a transaction ended, on the main thread.
enum class TransactionOutcome {
  Committed,
  Aborted,   // the function chose to write nothing
  NotFound,  // the plan updated a document that does not exist; nothing written
  Failed,    // storage failure, a refused write, or conflicts past the retry bound
};

using TransactionCompletion = std::function<void(TransactionOutcome)>;

// Attempts before a transaction that keeps meeting conflicts gives up.
inline constexpr int kMaxTransactionAttempts = 5;

}  // namespace zr
