#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/store/document_store.h"

namespace zr {

// A store held in memory, for tests, with fault injection. Everything runs on
// the main thread: writes take effect when called, and their completions (and
// all other results) are posted to the queue, or held back when asked.
class MemoryDocumentStore final : public DocumentStore {
 public:
  explicit MemoryDocumentStore(MainThreadQueue& queue);
  ~MemoryDocumentStore() override;

  void Get(const std::string& collection, const std::string& id, GetCompletion done) override;
  void Set(const std::string& collection, const std::string& id, ValueMap document,
           WriteCompletion done = {}) override;
  void Update(const std::string& collection, const std::string& id, FieldUpdates fields,
              WriteCompletion done = {}) override;
  void Commit(WriteBatch batch, WriteCompletion done = {}) override;
  void RunQuery(Query query, QueryCompletion done) override;
  void Count(CountQuery query, CountCompletion done) override;
  void RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                      TransactionCompletion done = {}) override;
  using DocumentStore::RunTransaction;
  void ListLocalAccounts(LocalAccountsCompletion done) override;
  [[nodiscard]] ListenerHandle Listen(const std::string& collection, const std::string& id,
                                      DocumentListener listener) override;
  [[nodiscard]] ListenerHandle ListenPendingWrites(std::function<void(std::size_t)> listener) override;

  // --- fault injection ---
  // The next `count` reads (Get, queries, counts, transaction reads, a
  // listener's first snapshot) report Failed.
  void FailNextReads(int count);
  // The next `count` writes (Set, Update, batches, transaction commits) report
  // Failed and change nothing.
  void FailNextWrites(int count);
  // The next `count` transaction commits meet a conflict, so the function runs again.
  void ConflictNextTransactionCommits(int count);
  // While holding, results and listener snapshots wait here instead of going
  // to the queue. Turning holding off does not release what is held.
  void HoldCompletions(bool hold);
  std::size_t HeldCount() const { return _held.size(); }
  // "Get AccountInfo/ABCDE", "Set ...", "Query ...": one per held result, in
  // the order they were held.
  std::vector<std::string> HeldDescriptions() const;
  // Posts the held results at these positions (of the current held list), in
  // this order; the others stay held. Positions out of range are ignored.
  void ReleaseHeld(const std::vector<std::size_t>& order);
  void ReleaseAll();
  // As a store whose server is unreachable: reads and queries say they are
  // answered from this device's copy (FromCache), and the listeners of
  // pending writes hear `waiting` writes (0 when turned off).
  void ActOffline(bool offline, std::size_t waiting = 0);

  // Empties the list of local accounts, as on a device that made none of the
  // accounts the store holds.
  void ForgetLocalAccounts() { _localAccounts.clear(); }

  // --- inspection, for tests ---
  const ValueMap* Peek(const std::string& collection, const std::string& id) const;

 private:
  struct Listener;
  struct Held {
    std::string description;
    std::function<void()> work;
  };
  using Collection = std::map<std::string, ValueMap>;

  void Deliver(std::string description, std::function<void()> work);
  bool TakeReadFault();
  bool TakeWriteFault();
  StoreStatus ApplyWrites(const std::vector<DocumentWrite>& writes);
  void AfterChange(const std::string& collection, const std::string& id);
  void SendSnapshot(const std::shared_ptr<Listener>& listener);
  DocumentSnapshot Read(const std::string& collection, const std::string& id) const;
  void RunTransactionAttempt(std::vector<DocumentRef> reads, TransactionFunction function,
                             TransactionCompletion done, int attempt);

  MainThreadQueue& _queue;
  std::map<std::string, Collection> _collections;
  std::vector<std::string> _localAccounts;
  std::vector<std::shared_ptr<Listener>> _listeners;
  std::deque<Held> _held;
  bool _holding = false;
  int _readFaults = 0;
  int _writeFaults = 0;
  int _conflicts = 0;
  bool _offline = false;
  std::map<int, std::function<void(std::size_t)>> _pendingListeners;
  int _nextPendingListener = 0;
  // Tells posted work whether the store still exists.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zr
