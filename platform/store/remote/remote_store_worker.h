#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/remote/offline_cache.h"
#include "platform/store/remote/remote_document_store.h"
#include "platform/store/remote/remote_wire.h"

namespace zr {

// The remote store's worker thread: runs the store's operations in call
// order, each against the server and the offline cache, and sends the queue
// of writes whenever the server is reachable and nothing else is asked.
class RemoteDocumentStore::Worker {
 public:
  Worker(MainThreadQueue& queue, RemoteStoreOptions options, std::unique_ptr<OfflineCache> cache);
  ~Worker();

  using Job = std::function<void()>;
  void Enqueue(Job job);

  // The operations, run on the worker thread (from a Job).
  void Write(std::vector<DocumentWrite> writes, std::vector<std::string> localAccounts, WriteCompletion done);
  void Get(const std::string& collection, const std::string& id, GetCompletion done);
  void Query(const class Query& query, QueryCompletion done);
  void Count(const CountQuery& query, CountCompletion done);
  void Transact(const std::vector<DocumentRef>& reads, const TransactionFunction& function, TransactionCompletion done);
  void LocalAccounts(LocalAccountsCompletion done);
  // The cached document, marked FromCache (Failed when this device never saw
  // it): an offline read, or a listener whose stream cannot connect.
  void Cached(const std::string& collection, const std::string& id, DocumentListener deliver);
  void SendNow(std::function<void(std::size_t)> done);
  // One request after the writes asked before it (a link needs the account).
  HttpReply Request(const std::string& method, const std::string& target, const std::string& body);

  // One request; an unreachable server starts (or lengthens) the offline spell.
  HttpReply Call(const std::string& method, const std::string& target, const std::string& body = "");

  void SetCredentials(std::string accountId, std::string authorization);
  std::string Authorization() const;
  ConflictRules& Rules() { return _rules; }
  ListenerHandle AddPendingListener(std::function<void(std::size_t)> listener);
  const RemoteStoreOptions& Options() const { return _options; }

 private:
  enum class Sent { Done, Offline, Failing };
  struct PendingListeners;

  void Loop();
  bool Reachable() const;
  remote_wire::VersionedSnapshot Read(const std::string& collection, const std::string& id, bool* unreachable,
                                      bool* refused = nullptr);
  // Lengthens the wait before the queue is tried again.
  void Backoff();
  bool Queue(const std::vector<DocumentWrite>& writes, const std::string& json);
  // Sends the queue in order while the server answers; true when it is empty.
  bool Drain();
  Sent SendFirst(const QueuedWrite& queued);
  HttpReply Send(const std::vector<DocumentWrite>& writes, const std::string& commitBody);
  Sent AfterConflict(const QueuedWrite& queued, const std::vector<DocumentWrite>& writes,
                     std::map<std::pair<std::string, std::string>, std::int64_t>& bases);
  // The document as this device has it (server copy and queued writes), or
  // from the server when never seen; nullopt when neither can tell.
  std::optional<CachedDocument> Known(const std::string& collection, const std::string& id);
  void RebuildLocalCopy(const std::string& collection, const std::string& id, CachedDocument server);
  void ReportPending();
  void Drop(const QueuedWrite& queued, const std::string& why);

  MainThreadQueue& _queue;
  RemoteStoreOptions _options;
  std::unique_ptr<OfflineCache> _cache;
  HttpClient _client;
  ConflictRules _rules;
  std::shared_ptr<PendingListeners> _pendingListeners;

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::string _accountId;
  std::string _authorization;
  std::chrono::steady_clock::time_point _offlineUntil{};
  std::chrono::milliseconds _retryDelay{0};
  bool _queueWaiting = false;
  std::thread _thread;
};

}  // namespace zr
