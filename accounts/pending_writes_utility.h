#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/store/document_store.h"

namespace zr {

// The one road by which the services' write-backs (account, records,
// leaderboard rows) reach the store, so that a write the store did not take
// is neither lost nor passed off as saved.
//
// - Writes reach the store in the order asked, one commit at a time. A write
//   asked while a commit is on its way waits, folded with the others waiting
//   into the next commit (WriteBatch::Then). So the store never holds a later
//   write without the earlier ones, even when a commit fails.
// - A commit that failed is kept: it goes back in front of the writes
//   waiting, and the lot is committed again after a real-time back-off (1 s,
//   doubling up to 30 s) for as long as the game runs.
// - A commit refused for a field update of a document that does not exist
//   would be refused on every try: those updates are dropped (logged) and the
//   rest is committed again at once.
// - A write-back that must not be made (RefuseWriteBack: a record holding a
//   field the game could not read and then changed) is not written; the
//   writes asked with it in a BatchScope are dropped too, so a round's end is
//   never stored in part.
// - HasUnsavedProgress() is true from the first failed commit until its data
//   is in the store, and for the rest of the run once a write-back was
//   refused; the header shows it.
// - Writes asked while a BatchScope lives go to the store in one batch, all
//   or none, when the outermost scope ends.
// - When the service is destroyed (the program ends), whatever is not yet
//   known to be stored is committed once more; the store finishes that work
//   before it closes.
//
// `Instance` is set in Awake and cleared in OnDestroy (if it is still this
// one). The store must outlive this component. Main thread only.
class PendingWritesUtility : public Component {
 public:
  static inline PendingWritesUtility* Instance = nullptr;

  explicit PendingWritesUtility(DocumentStore& store) : _store(store) {}

  void Awake() override;
  void OnDestroy() override;

  // Queues `batch` behind every earlier write. `afterAnswer` (may be empty)
  // runs once, when the store has answered the first commit that carried the
  // batch, whatever the answer: a failed write stays queued, so the game can
  // go on with its in-memory state.
  void Write(WriteBatch batch, std::function<void()> afterAnswer = {});

  // A write-back that cannot be made without losing a stored value it could
  // not read (`what` names it, for the log). Inside a BatchScope the scope's
  // writes are dropped with it; their afterAnswer actions still run.
  void RefuseWriteBack(const std::string& what);

  bool HasUnsavedProgress() const { return _failedCommits > 0 || _refusedWriteBacks > 0; }
  // Writes the store took that still wait to reach its server (see
  // DocumentStore::ListenPendingWrites); the header shows them apart.
  std::size_t WaitingForServer() const { return _waitingForServer; }
  // Commits the store answered with a failure since the last one it took.
  int FailedCommits() const { return _failedCommits; }
  // True while nothing is waiting or on its way.
  bool Idle() const { return !_inFlight && _waiting.Empty(); }

  // Keeps the writes asked during its life together: they are committed as
  // one batch when the outermost scope ends. Needs the Instance registered;
  // without one it does nothing.
  class BatchScope {
   public:
    BatchScope();
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

   private:
    PendingWritesUtility* _owner;
  };

 private:
  void Pump();
  void Resend();
  void TakeAnswer(StoreStatus status);
  void KeepForRetry();
  void DropUpdatesOfMissingDocuments();
  Task RetryAfter(double seconds);
  double BackoffSeconds() const;

  void CloseScope();

  DocumentStore& _store;
  WriteBatch _scoped;
  std::vector<std::function<void()>> _scopedAnswers;
  bool _scopeRefused = false;
  WriteBatch _waiting;
  std::vector<std::function<void()>> _waitingAnswers;
  WriteBatch _sending;
  std::vector<std::function<void()>> _sendingAnswers;
  bool _inFlight = false;
  bool _retryScheduled = false;
  int _failedCommits = 0;
  int _refusedWriteBacks = 0;
  int _openScopes = 0;
  std::size_t _waitingForServer = 0;
  ListenerHandle _serverQueue;
};

// How the services write: through PendingWritesUtility::Instance. Without
// one (a wiring error: asserted) straight to CloudStoreUtility's store, and
// without that nowhere; `afterAnswer` then runs at once.
void WriteBack(WriteBatch batch, std::function<void()> afterAnswer = {});
// One whole document, replaced.
void WriteBackDocument(const std::string& collection, const std::string& id, ValueMap document,
                       std::function<void()> afterAnswer = {});

}  // namespace zr
