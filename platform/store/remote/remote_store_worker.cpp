/*
 * Runs the remote store's jobs on one thread and sends the queued writes between them. A write is
 * applied to the local copy and put into the queue in one transaction; Drain later sends the
 * entries in order through SendFirst, with the last seen server versions as preconditions, and
 * resolves conflicts on the way. Reads, queries and transactions drain the queue first, so the
 * server's answer includes this device's writes; when it cannot be reached, reads and queries fall
 * back to the cache. The cache and the retry state belong to the worker thread, the mutex guards
 * jobs, stopping and credentials, and results are posted to the main thread.
 */
#include "platform/store/remote/remote_store_worker.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/store/store_checks.h"
#include "platform/store/store_names.h"
#include "platform/store/value_json.h"

namespace zr {
namespace {

using DocKey = std::pair<std::string, std::string>;
using remote_wire::VersionedRef;
using remote_wire::VersionedSnapshot;

// Rounds of conflict resolution one queued write may take before the queue
// waits and tries again later.
constexpr int kMaxConflictRounds = 5;
// Queued writes merge up to this size, well below the server's body limit.
constexpr std::size_t kMergedCommitBytes = 512 * 1024;

DocKey KeyOf(const DocumentWrite& write) { return {write.collection, write.id}; }

// Changes the document only when the write can be prepared; on another status it stays as it was.
// The version is left alone on purpose: it names the server copy the local one started from, and a
// local write does not move that.
StoreStatus Apply(const DocumentWrite& write, CachedDocument& document) {
  PreparedWrite prepared = PrepareWrite(write, document.exists ? std::optional(document.data) : std::nullopt);
  if (prepared.status != StoreStatus::Ok) return prepared.status;
  document.exists = true;
  document.data = std::move(prepared.document);
  return StoreStatus::Ok;
}

// Any status but Ok becomes an absent document, so a caller must sort out Failed first, or a
// failed read would pass for a deletion.
CachedDocument FromServer(const VersionedSnapshot& read) {
  return CachedDocument{read.status == StoreStatus::Ok, read.snapshot.Data, read.version};
}

// Names a document once, in the order of its first write: writes to A, B, A give A, B.
std::vector<DocKey> DocumentsOf(const std::vector<DocumentWrite>& writes) {
  std::vector<DocKey> keys;
  for (const DocumentWrite& write : writes) {
    if (std::find(keys.begin(), keys.end(), KeyOf(write)) == keys.end()) keys.push_back(KeyOf(write));
  }
  return keys;
}

// True when the server's document is what these writes leave after `base`:
// the version moved once per write and applying them again changes nothing.
bool AlreadyApplied(const std::vector<DocumentWrite>& writes, const DocKey& key, std::int64_t base,
                    const VersionedSnapshot& server) {
  // With base 7 and two writes to this document the server must stand at 9; at 8 or 10 somebody
  // else's change is involved. The data is compared as well, since another writer could have made
  // the same number of steps.
  auto count = std::count_if(writes.begin(), writes.end(), [&](const DocumentWrite& w) { return KeyOf(w) == key; });
  if (server.status != StoreStatus::Ok || server.version != base + count) return false;
  CachedDocument again = FromServer(server);
  for (const DocumentWrite& write : writes) {
    if (KeyOf(write) == key && Apply(write, again) != StoreStatus::Ok) return false;
  }
  return again.data == server.snapshot.Data;
}

// The commit's preconditions cover only the documents read, so a write to another one would go out
// unchecked. Transact also relies on this to find the written document among its reads.
bool WritesOnlyRead(const std::vector<DocumentWrite>& writes, const std::vector<DocumentRef>& reads) {
  return std::all_of(writes.begin(), writes.end(), [&](const DocumentWrite& write) {
    return std::any_of(reads.begin(), reads.end(), [&](const DocumentRef& read) {
      return read.collection == write.collection && read.id == write.id;
    });
  });
}

}  // namespace

// Held through a shared pointer, because posted reports and the handles given out can outlive the
// worker.
struct RemoteDocumentStore::Worker::PendingListeners {
  std::map<int, std::function<void(std::size_t)>> listeners;  // main thread only
  int next = 0;
};

RemoteDocumentStore::Worker::Worker(MainThreadQueue& queue, RemoteStoreOptions options,
                                    std::unique_ptr<OfflineCache> cache)
    : _queue(queue),
      _options(std::move(options)),
      _cache(std::move(cache)),
      _client(_options.server, _options.requestTimeout),
      _pendingListeners(std::make_shared<PendingListeners>()),
      _accountId(_options.accountId),
      _authorization(_options.authorization) {
  // Writes left by an earlier run are sent without waiting for a new one. Set before the thread
  // starts, because from then on the flag belongs to that thread.
  _queueWaiting = _cache->QueuedCount() > 0;
  _thread = std::thread([this] { Loop(); });
}

RemoteDocumentStore::Worker::~Worker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

void RemoteDocumentStore::Worker::Enqueue(Job job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

// Jobs first, in call order; between them, the queue of writes whenever its
// retry time has come.
void RemoteDocumentStore::Worker::Loop() {
  while (true) {
    // Stays empty when it is the turn of the queued writes; the test after the lock tells the two
    // cases apart.
    Job job;
    {
      std::unique_lock lock(_mutex);
      while (true) {
        if (!_jobs.empty()) {
          job = std::move(_jobs.front());
          _jobs.pop_front();
          break;
        }
        // Looked at only when no job is left, so closing still runs everything enqueued before.
        // Queued writes do not hold it up.
        if (_stopping) return;
        if (_queueWaiting && std::chrono::steady_clock::now() >= _offlineUntil) break;
        if (_queueWaiting)
          _wake.wait_until(lock, _offlineUntil);
        else
          _wake.wait(lock);
      }
    }
    // Runs with the mutex released: a job may take it itself, as Call does to read the
    // authorization, and other threads can go on enqueuing meanwhile.
    if (job)
      job();
    else
      _queueWaiting = !Drain();
  }
}

void RemoteDocumentStore::Worker::SetCredentials(std::string accountId, std::string authorization) {
  std::lock_guard lock(_mutex);
  _accountId = std::move(accountId);
  _authorization = std::move(authorization);
}

std::string RemoteDocumentStore::Worker::Authorization() const {
  std::lock_guard lock(_mutex);
  return _authorization;
}

// Compares times only and sends nothing: true means that a request may be tried, not that it will
// get through.
bool RemoteDocumentStore::Worker::Reachable() const { return std::chrono::steady_clock::now() >= _offlineUntil; }

// Doubles the wait within its bounds. With the default options a delay of 0 becomes 250 ms, then
// 500, 1000, 2000, 4000 and 8000, where it stays until Call gets an answer and sets it back to 0.
void RemoteDocumentStore::Worker::Backoff() {
  _retryDelay = std::clamp(_retryDelay * 2, _options.retryFirst, _options.retryLongest);
  _offlineUntil = std::chrono::steady_clock::now() + _retryDelay;
}

// The one way out to the server for this class, so the retry state follows every request. An
// answer with an error status also resets the delay, since it shows that the server can be
// reached.
HttpReply RemoteDocumentStore::Worker::Call(const std::string& method, const std::string& target,
                                            const std::string& body) {
  HttpReply reply = _client.Send(method, target, body, Authorization());
  if (remote_wire::Unreachable(reply)) {
    Backoff();
  } else {
    _retryDelay = std::chrono::milliseconds(0);
  }
  return reply;
}

// Only a 200 body is parsed, so a 404 counts as refused and not as an absent document. Callers
// check unreachable or a Failed status before they use the snapshot; refused may be null where a
// 4xx needs no treatment of its own.
VersionedSnapshot RemoteDocumentStore::Worker::Read(const std::string& collection, const std::string& id,
                                                    bool* unreachable, bool* refused) {
  HttpReply reply = Call("GET", DocumentTarget(collection, id));
  *unreachable = remote_wire::Unreachable(reply);
  if (refused != nullptr) *refused = reply.status >= 400 && reply.status < 500;
  VersionedSnapshot read = reply.status == 200 ? remote_wire::SnapshotOf(reply.body) : VersionedSnapshot{};
  if (read.status == StoreStatus::Failed) read.snapshot = DocumentSnapshot{};
  return read;
}

// The cached copy wins even when the server can be reached, because it already holds the writes
// still queued. The server is asked only about a document without a cached row, and its answer is
// kept together with its version as the base of the coming write. A document the server reports as
// absent is returned with exists false, not as nullopt.
std::optional<CachedDocument> RemoteDocumentStore::Worker::Known(const std::string& collection, const std::string& id) {
  if (std::optional<CachedDocument> cached = _cache->Document(collection, id)) return cached;
  if (!Reachable()) return std::nullopt;
  bool unreachable = false;
  VersionedSnapshot read = Read(collection, id, &unreachable);
  if (read.status == StoreStatus::Failed) return std::nullopt;
  CachedDocument document = FromServer(read);
  _cache->PutDocument(collection, id, document);
  return document;
}

// Tries the whole batch on copies in memory, then stores the queue entry, the new local copies and
// the local accounts in one transaction. Ok therefore means that the batch is in the file, not
// that the server has it. A write that fails on the way leaves nothing of the batch behind.
void RemoteDocumentStore::Worker::Write(std::vector<DocumentWrite> writes, std::vector<std::string> localAccounts,
                                        WriteCompletion done) {
  auto finish = [&](StoreStatus status) {
    if (done) _queue.Post([done = std::move(done), status] { done(status); });
  };
  bool valid = std::all_of(writes.begin(), writes.end(), IsValidWrite) &&
               std::all_of(localAccounts.begin(), localAccounts.end(), IsValidDocumentId);
  std::optional<std::string> json = valid ? remote_wire::WritesJson(writes) : std::nullopt;
  if (!json) return finish(StoreStatus::Failed);
  // One working copy per document, so a later write sees the earlier ones: after a Set of A, an
  // Update of A in the same batch works on the new content without any lookup.
  std::map<DocKey, CachedDocument> touched;
  for (const DocumentWrite& write : writes) {
    auto found = touched.find(KeyOf(write));
    if (found == touched.end()) {
      // A Set replaces the content and needs no old one, so it looks in the cache only, to keep a
      // known version, and never waits for the network. An Update needs the present fields and may
      // ask the server.
      std::optional<CachedDocument> known = write.kind == DocumentWrite::Kind::Set
                                                ? _cache->Document(write.collection, write.id)
                                                : Known(write.collection, write.id);
      // Without the present fields the Update's result cannot be worked out. A Set goes on from an
      // empty copy without a version, which SendFirst looks up later.
      if (!known && write.kind == DocumentWrite::Kind::Update) return finish(StoreStatus::Failed);
      found = touched.emplace(KeyOf(write), known.value_or(CachedDocument{})).first;
    }
    StoreStatus status = Apply(write, found->second);
    if (status != StoreStatus::Ok) return finish(status);
  }
  // Queue and copies must change together: a copy without its queue entry would show a write that
  // is never sent, and an entry without its copy would hide the write from reads here.
  bool stored = _cache->Atomically([&] {
    if (!writes.empty() && !Queue(writes, *json)) return false;
    for (const auto& [key, document] : touched) {
      if (!_cache->PutDocument(key.first, key.second, document)) return false;
    }
    return std::all_of(localAccounts.begin(), localAccounts.end(),
                       [&](const std::string& id) { return _cache->KeepLocalAccount(id); });
  });
  finish(stored ? StoreStatus::Ok : StoreStatus::Failed);
  if (stored && !writes.empty()) {
    // Lets Loop send the entry once the waiting jobs are done and the retry time has come.
    _queueWaiting = true;
    ReportPending();
  }
}

// A write joins the last queued one while that was never sent, so an hour
// offline sends as few commits as the documents need: a whole-document set
// makes the earlier writes of its document moot (as WriteBatch::Then does).
bool RemoteDocumentStore::Worker::Queue(const std::vector<DocumentWrite>& writes, const std::string& json) {
  std::optional<QueuedWrite> last = _cache->LastQueued();
  // An entry already tried may be on the server, and changing it would make it impossible to
  // recognise there, so the new writes get a row of their own. An entry that cannot be read back
  // is left alone in the same way.
  std::optional<std::vector<DocumentWrite>> merged =
      last && !last->attempted ? remote_wire::WritesFrom(last->writes) : std::nullopt;
  if (!merged) return _cache->Enqueue(json);
  for (const DocumentWrite& write : writes) {
    if (write.kind == DocumentWrite::Kind::Set) {
      // With Set A, Update B queued, a new Set A leaves Update B, Set A. An Update only goes to
      // the end, because it builds on the writes before it.
      std::erase_if(*merged, [&](const DocumentWrite& earlier) { return KeyOf(earlier) == KeyOf(write); });
    }
    merged->push_back(write);
  }
  std::optional<std::string> mergedJson = remote_wire::WritesJson(*merged);
  if (!mergedJson || mergedJson->size() > kMergedCommitBytes) return _cache->Enqueue(json);
  return _cache->ReplaceQueued(last->sequence, *mergedJson);
}

// True means that nothing is left to send, which callers need before they trust a server read. It
// stops at the first entry that does not get through, since later ones may build on it.
bool RemoteDocumentStore::Worker::Drain() {
  while (Reachable()) {
    std::optional<QueuedWrite> first = _cache->FirstQueued();
    if (!first) return true;
    Sent sent = SendFirst(*first);
    // The server did answer in this case, so Call has set no waiting time; without one Loop would
    // try the same entry again at once.
    if (sent == Sent::Failing) Backoff();
    if (sent != Sent::Done) return false;
    ReportPending();
  }
  // An empty queue counts as drained even while the server is out of reach, so callers test
  // Reachable as well.
  return _cache->QueuedCount() == 0;
}

// Works in rounds: find the base version of every document written, then either send the commit
// or, if a document changed on the server, resolve the writes against it and start again. Done
// lets Drain go on to the next entry, also after a drop; Offline and Failing keep this one first
// in the queue.
RemoteDocumentStore::Worker::Sent RemoteDocumentStore::Worker::SendFirst(const QueuedWrite& first) {
  QueuedWrite queued = first;
  std::optional<std::vector<DocumentWrite>> writes = remote_wire::WritesFrom(queued.writes);
  if (!writes || writes->empty()) {
    Drop(queued, "it cannot be read back");
    return Sent::Done;
  }
  for (int round = 0; round < kMaxConflictRounds; ++round) {
    // A document lands in one of two maps: bases when the version to send as precondition is
    // known, changed when the server's copy must go through the conflict rule first. One entry in
    // changed is enough to hold back the commit in this round.
    std::map<DocKey, std::int64_t> bases;
    std::map<DocKey, VersionedSnapshot> changed;
    for (const DocKey& key : DocumentsOf(*writes)) {
      std::optional<std::optional<std::int64_t>> base = _cache->Version(key.first, key.second);
      if (base && *base) {
        bases[key] = **base;
        continue;
      }
      // A document this device never saw on the server: an absent one is
      // created under the version 0 precondition; one that exists goes
      // through the collection's rule like a changed one.
      bool unreachable = false;
      bool refused = false;
      VersionedSnapshot read = Read(key.first, key.second, &unreachable, &refused);
      if (unreachable) return Sent::Offline;
      // Entries go out strictly in order, so one that the server will not accept would block those
      // behind it.
      if (refused) {
        Drop(queued, "the server refused to read a document it writes");
        return Sent::Done;
      }
      if (read.status == StoreStatus::Failed) return Sent::Failing;
      if (read.status == StoreStatus::Ok) {
        changed.emplace(key, std::move(read));
        continue;
      }
      // A kept row already shows the local writes, so only its version is set; an absent document
      // stored over it would hide them.
      bool noted = base ? _cache->SetVersion(key.first, key.second, 0)
                        : _cache->PutDocument(key.first, key.second, CachedDocument{false, {}, 0});
      if (!noted) return Sent::Failing;
      bases[key] = 0;
    }
    if (changed.empty()) {
      std::vector<VersionedRef> preconditions;
      for (const auto& [key, version] : bases) preconditions.push_back({key.first, key.second, version});
      std::optional<std::string> body = remote_wire::CommitBody(queued.writes, preconditions);
      if (!body) {
        Drop(queued, "it cannot be encoded");
        return Sent::Done;
      }
      // Noted in the file before sending: if the program stops before the reply, the next run
      // knows that the server may hold this entry and does not merge into it.
      if (!queued.attempted && !_cache->MarkAttempted(queued.sequence)) return Sent::Failing;
      queued.attempted = true;
      HttpReply reply = Send(*writes, *body);
      if (remote_wire::Unreachable(reply)) return Sent::Offline;
      if (reply.status == 200) {
        std::optional<std::vector<std::int64_t>> versions = remote_wire::CommitVersions(reply.body);
        // The reply carries one version per write, in order, so for two writes to one document
        // with versions 5 and 6 the 6 remains. Storing them with the dequeue matters: if the entry
        // went without them, the next write would carry an old base and conflict with this
        // device's own change.
        bool recorded = versions && versions->size() == writes->size() && _cache->Atomically([&] {
          for (std::size_t i = 0; i < writes->size(); ++i) {
            if (!_cache->SetVersion((*writes)[i].collection, (*writes)[i].id, (*versions)[i])) return false;
          }
          return _cache->Dequeue(queued.sequence);
        });
        // If recording fails the entry stays and is sent again; AfterConflict can then recognise
        // it by its versions and content.
        return recorded ? Sent::Done : Sent::Failing;
      }
      if (reply.status == 409) {
        Sent after = AfterConflict(queued, *writes, bases);
        if (after != Sent::Failing) return after;
        continue;  // changed documents: resolved below on the next round
      }
      // Sending the same thing again would be refused again, so the entry goes. Other error
      // statuses fall through to Failing and keep it for a later try.
      if (reply.status >= 400 && reply.status < 500) {
        Drop(queued, "the server refused it (HTTP " + std::to_string(reply.status) + ")");
        return Sent::Done;
      }
      return Sent::Failing;
    }
    // Resolve against the server's documents, write by write in order.
    std::map<DocKey, CachedDocument> views;
    // Each view starts as the server's copy and moves on with the resolved writes, so a second
    // write to a document is judged against the result of the first.
    for (const auto& [key, read] : changed) views.emplace(key, FromServer(read));
    std::vector<DocumentWrite> resolved;
    for (const DocumentWrite& write : *writes) {
      auto view = views.find(KeyOf(write));
      if (view == views.end()) {
        resolved.push_back(write);
        continue;
      }
      DocumentSnapshot server{write.id, view->second.exists, view->second.data};
      resolved.push_back(_rules.Resolve(server, write));
      Apply(resolved.back(), view->second);
    }
    std::optional<std::string> json = remote_wire::WritesJson(resolved);
    if (!json) {
      Drop(queued, "its resolved form cannot be encoded");
      return Sent::Done;
    }
    // The order counts: RebuildLocalCopy reads the queue back and must find the resolved writes
    // there, not the old ones. It also stores the server's version, so the next round has a base
    // for these documents and can send.
    bool replaced = _cache->Atomically([&] {
      if (!_cache->ReplaceQueued(queued.sequence, *json)) return false;
      for (const auto& [key, read] : changed) RebuildLocalCopy(key.first, key.second, FromServer(read));
      return true;
    });
    if (!replaced) return Sent::Failing;
    queued.writes = *json;
    writes = std::move(resolved);
  }
  // The rounds are used up because the documents kept changing. The last resolved form is in the
  // file, so the next try goes on from there.
  return Sent::Failing;
}

// The server takes a body of at most kMaxDocumentBytes, so a document near
// that size goes alone as the body itself (replace or update), without
// version preconditions; everything else goes as a commit with them.
HttpReply RemoteDocumentStore::Worker::Send(const std::vector<DocumentWrite>& writes, const std::string& commitBody) {
  if (commitBody.size() <= kMaxDocumentBytes || writes.size() != 1) return Call("POST", "/v1/commit", commitBody);
  const DocumentWrite& write = writes.front();
  std::optional<std::string> fields = write.Json();
  // Answered like a refusal by the server, so SendFirst drops a write that has no JSON form and
  // does not try it again.
  if (!fields) return HttpReply{400, {}, {}};
  return Call(write.kind == DocumentWrite::Kind::Set ? "PUT" : "PATCH", DocumentTarget(write.collection, write.id),
              *fields);
}

// After a 409: either the write already reached the server (this device
// stopped before it could note that), or another writer changed a document;
// Failing tells the caller to resolve on its next round.
RemoteDocumentStore::Worker::Sent RemoteDocumentStore::Worker::AfterConflict(const QueuedWrite& queued,
                                                                             const std::vector<DocumentWrite>& writes,
                                                                             std::map<DocKey, std::int64_t>& bases) {
  // Kept for both outcomes: the versions to record if the write had arrived, or the comparison
  // with the bases if it had not. That is why the loop goes on reading after applied has turned
  // false.
  std::map<DocKey, VersionedSnapshot> reads;
  bool applied = true;
  for (const auto& [key, base] : bases) {
    bool unreachable = false;
    VersionedSnapshot read = Read(key.first, key.second, &unreachable);
    if (unreachable) return Sent::Offline;
    if (read.status == StoreStatus::Failed) return Sent::Offline;
    applied = applied && AlreadyApplied(writes, key, base, read);
    reads.emplace(key, std::move(read));
  }
  if (applied) {
    bool recorded = _cache->Atomically([&] {
      for (const auto& [key, read] : reads) {
        if (!_cache->SetVersion(key.first, key.second, read.version)) return false;
      }
      return _cache->Dequeue(queued.sequence);
    });
    return recorded ? Sent::Done : Sent::Offline;
  }
  // Forget the bases of the changed documents so the next round meets them
  // as documents to resolve.
  bool forgotten = _cache->Atomically([&] {
    for (const auto& [key, read] : reads) {
      // With bases A 4 and B 2 and the server at A 4 and B 3, only B loses its version. The next
      // round sends A's 4 again as a precondition and reads B afresh.
      if (read.version != bases[key] && !_cache->SetVersion(key.first, key.second, std::nullopt)) return false;
    }
    return true;
  });
  return forgotten ? Sent::Failing : Sent::Offline;
}

// The server's copy with this device's queued writes applied again in queue order. It keeps the
// server's version, as Apply does not touch it. A write that no longer fits leaves the copy as it
// was before that write.
void RemoteDocumentStore::Worker::RebuildLocalCopy(const std::string& collection, const std::string& id,
                                                   CachedDocument server) {
  for (const QueuedWrite& queued : _cache->AllQueued()) {
    std::optional<std::vector<DocumentWrite>> writes = remote_wire::WritesFrom(queued.writes);
    if (!writes) continue;
    for (const DocumentWrite& write : *writes) {
      if (write.collection == collection && write.id == id) Apply(write, server);
    }
  }
  _cache->PutDocument(collection, id, server);
}

void RemoteDocumentStore::Worker::Drop(const QueuedWrite& queued, const std::string& why) {
  Log("Remote store: a queued write was dropped, " + why);
  std::optional<std::vector<DocumentWrite>> writes = remote_wire::WritesFrom(queued.writes);
  _cache->Atomically([&] {
    // The local copies held that write; read them from the server again.
    for (const DocKey& key : writes ? DocumentsOf(*writes) : std::vector<DocKey>{}) {
      _cache->ForgetDocument(key.first, key.second);
    }
    return _cache->Dequeue(queued.sequence);
  });
}

void RemoteDocumentStore::Worker::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  if (!IsValidDocumentRef(collection, id)) {
    _queue.Post([done = std::move(done)] { done(StoreStatus::Failed, DocumentSnapshot{}); });
    return;
  }
  // Drain comes first: with the queue empty, the server's copy can replace the local one without
  // losing an unsent write. Reachable is asked after it, since draining may just have found the
  // server gone.
  if (Drain() && Reachable()) {
    bool unreachable = false;
    VersionedSnapshot read = Read(collection, id, &unreachable);
    if (!unreachable) {
      if (read.status != StoreStatus::Failed) _cache->PutDocument(collection, id, FromServer(read));
      if (read.status == StoreStatus::NotFound) read.snapshot.Id = id;
      _queue.Post([done = std::move(done), read = std::move(read)] { done(read.status, read.snapshot); });
      return;
    }
  }
  // Cached calls the listener before it returns, so the reference to done is still good; the
  // listener only posts the result.
  Cached(collection, id, [this, &done](StoreStatus status, const DocumentSnapshot& snapshot) {
    _queue.Post([done = std::move(done), status, snapshot] { done(status, snapshot); });
  });
}

void RemoteDocumentStore::Worker::Query(const class Query& query, QueryCompletion done) {
  std::optional<std::string> body = IsValidQuery(query) ? remote_wire::QueryBody(query) : std::nullopt;
  std::optional<QuerySnapshot> result;
  bool fromCache = false;
  if (body && Drain() && Reachable()) {
    HttpReply reply = Call("POST", "/v1/query", *body);
    if (reply.status == 200 && (result = remote_wire::QueryResultOf(reply.body))) {
      // Kept only after it has been parsed, and in the server's own form, so online and offline
      // answers go through the same parser. The prefix keeps query and count answers apart should
      // their bodies be equal.
      _cache->PutAnswer("query " + *body, reply.body);
    }
    // Only a missing answer leads to the cache. When the server does reply with an error, the
    // query is Failed and no older answer hides that.
    fromCache = remote_wire::Unreachable(reply);
  } else {
    fromCache = body.has_value();
  }
  if (fromCache) {
    std::optional<std::string> answer = _cache->Answer("query " + *body);
    if (answer) result = remote_wire::QueryResultOf(*answer);
    if (result) result->FromCache = true;
  }
  StoreStatus status = result ? StoreStatus::Ok : StoreStatus::Failed;
  _queue.Post([done = std::move(done), status, result = result.value_or(QuerySnapshot{})] { done(status, result); });
}

// Works as Query does, but the completion takes just a status and a number, so a count from the
// cache is not marked as such.
void RemoteDocumentStore::Worker::Count(const CountQuery& query, CountCompletion done) {
  std::optional<std::string> body = IsValidCountQuery(query) ? remote_wire::CountBody(query) : std::nullopt;
  std::optional<std::int64_t> count;
  bool fromCache = false;
  if (body && Drain() && Reachable()) {
    HttpReply reply = Call("POST", "/v1/count", *body);
    if (reply.status == 200 && (count = remote_wire::CountOf(reply.body)))
      _cache->PutAnswer("count " + *body, reply.body);
    fromCache = remote_wire::Unreachable(reply);
  } else {
    fromCache = body.has_value();
  }
  if (fromCache) {
    std::optional<std::string> answer = _cache->Answer("count " + *body);
    if (answer) count = remote_wire::CountOf(*answer);
  }
  StoreStatus status = count ? StoreStatus::Ok : StoreStatus::Failed;
  _queue.Post([done = std::move(done), status, count = count.value_or(0)] { done(status, count); });
}

void RemoteDocumentStore::Worker::Transact(const std::vector<DocumentRef>& reads, const TransactionFunction& function,
                                           TransactionCompletion done) {
  auto finish = [&](TransactionOutcome outcome) {
    if (done) _queue.Post([done = std::move(done), outcome] { done(outcome); });
  };
  bool valid = !reads.empty() && std::all_of(reads.begin(), reads.end(), [](const DocumentRef& ref) {
    return IsValidDocumentRef(ref.collection, ref.id);
  });
  // The queue must be empty, or the function would decide on server documents that lack this
  // device's own writes.
  if (!valid || !Drain() || !Reachable()) return finish(TransactionOutcome::Failed);
  std::string accountId;
  {
    // Copied under the lock, because SetCredentials may run on another thread at this moment.
    std::lock_guard lock(_mutex);
    accountId = _accountId;
  }
  if (reads.size() == 1 && reads[0].collection == "FriendsList" && !accountId.empty() && reads[0].id != accountId) {
    HttpReply reply = Call("POST", "/v1/friends/" + Escape(reads[0].id) + "/append");
    std::optional<bool> appended = reply.status == 200 ? remote_wire::AppendedOf(reply.body) : std::nullopt;
    if (appended) return finish(*appended ? TransactionOutcome::Committed : TransactionOutcome::Aborted);
    return finish(remote_wire::StatusOf(reply) == StoreStatus::NotFound ? TransactionOutcome::Aborted
                                                                        : TransactionOutcome::Failed);
  }
  // A 409 means that a document read has changed since, so everything is read again and the
  // function runs anew. It can therefore run several times for one transaction, on the worker
  // thread, and should do no more than work out its plan.
  for (int attempt = 0; attempt < kMaxTransactionAttempts; ++attempt) {
    std::vector<DocumentSnapshot> snapshots;
    std::vector<VersionedRef> preconditions;
    std::vector<CachedDocument> seen;
    for (const DocumentRef& ref : reads) {
      bool unreachable = false;
      VersionedSnapshot read = Read(ref.collection, ref.id, &unreachable);
      if (read.status == StoreStatus::Failed) return finish(TransactionOutcome::Failed);
      read.snapshot.Id = ref.id;
      // Documents that are only read are listed too, so the commit is also refused when one the
      // decision rests on has changed.
      preconditions.push_back({ref.collection, ref.id, read.version});
      seen.push_back(FromServer(read));
      snapshots.push_back(std::move(read.snapshot));
    }
    TransactionPlan plan = function(snapshots);
    if (plan.Aborted()) return finish(TransactionOutcome::Aborted);
    std::optional<std::string> json =
        WritesOnlyRead(plan.Writes(), reads) ? remote_wire::WritesJson(plan.Writes()) : std::nullopt;
    std::optional<std::string> body = json ? remote_wire::CommitBody(*json, preconditions) : std::nullopt;
    if (!body) return finish(TransactionOutcome::Failed);
    HttpReply reply = Call("POST", "/v1/commit", *body);
    if (reply.status == 409) continue;
    StoreStatus status = remote_wire::StatusOf(reply);
    if (status == StoreStatus::NotFound) return finish(TransactionOutcome::NotFound);
    std::optional<std::vector<std::int64_t>> versions =
        status == StoreStatus::Ok ? remote_wire::CommitVersions(reply.body) : std::nullopt;
    if (!versions || versions->size() != plan.Writes().size()) return finish(TransactionOutcome::Failed);
    for (std::size_t i = 0; i < plan.Writes().size(); ++i) {
      const DocumentWrite& write = plan.Writes()[i];
      auto at = std::find_if(reads.begin(), reads.end(), [&](const DocumentRef& ref) {
        return ref.collection == write.collection && ref.id == write.id;
      });
      // WritesOnlyRead has made sure that the search finds an entry, and seen runs parallel to
      // reads, so the index is valid. A second write to the same document builds on the first and
      // takes its own version.
      CachedDocument& document = seen[static_cast<std::size_t>(at - reads.begin())];
      Apply(write, document);
      document.version = (*versions)[i];
      _cache->PutDocument(write.collection, write.id, document);
    }
    return finish(TransactionOutcome::Committed);
  }
  finish(TransactionOutcome::Failed);
}

void RemoteDocumentStore::Worker::LocalAccounts(LocalAccountsCompletion done) {
  std::optional<std::vector<std::string>> ids = _cache->LocalAccounts();
  StoreStatus status = ids ? StoreStatus::Ok : StoreStatus::Failed;
  _queue.Post([done = std::move(done), status, ids = ids.value_or(std::vector<std::string>{})] { done(status, ids); });
}

// Calls deliver directly on the worker thread. A document known to be absent is NotFound and
// marked as coming from the cache; one without a readable row is Failed and not marked.
void RemoteDocumentStore::Worker::Cached(const std::string& collection, const std::string& id,
                                         DocumentListener deliver) {
  std::optional<CachedDocument> cached = _cache->Document(collection, id);
  DocumentSnapshot snapshot;
  StoreStatus status = StoreStatus::Failed;
  if (cached) {
    snapshot = DocumentSnapshot{id, cached->exists, std::move(cached->data)};
    snapshot.FromCache = true;
    status = cached->exists ? StoreStatus::Ok : StoreStatus::NotFound;
  }
  deliver(status, snapshot);
}

void RemoteDocumentStore::Worker::SendNow(std::function<void(std::size_t)> done) {
  // Ends the waiting time but keeps the delay: if the server is still unreachable after a delay of
  // 2000 ms, the next wait is 4000 ms.
  _offlineUntil = std::chrono::steady_clock::now();
  _queueWaiting = !Drain();
  std::size_t left = _cache->QueuedCount();
  if (done) _queue.Post([done = std::move(done), left] { done(left); });
}

HttpReply RemoteDocumentStore::Worker::Request(const std::string& method, const std::string& target,
                                               const std::string& body) {
  // Sends the queued writes first, so the request finds them on the server. If that fails, the
  // retry time is usually running and the caller gets an empty reply at once, without waiting for
  // a timeout.
  Drain();
  if (!Reachable()) return HttpReply{};  // unreachable a moment ago: no answer at once
  return Call(method, target, body);
}

void RemoteDocumentStore::Worker::ReportPending() {
  // Counted here, where the cache may be used, while the listeners run on the main thread.
  std::size_t count = _cache->QueuedCount();
  _queue.Post([listeners = _pendingListeners, count] {
    auto copy = listeners->listeners;  // a listener may stop itself
    for (auto& [id, listener] : copy) {
      // A listener earlier in the round may have stopped this one, which the copy would not show.
      if (listeners->listeners.contains(id)) listener(count);
    }
  });
}

ListenerHandle RemoteDocumentStore::Worker::AddPendingListener(std::function<void(std::size_t)> listener) {
  int id = _pendingListeners->next++;
  _pendingListeners->listeners.emplace(id, std::move(listener));
  // The first count comes through a job, because only the worker thread may ask the cache. The
  // report goes to the other listeners as well.
  Enqueue([this] { ReportPending(); });
  return ListenerHandle([listeners = _pendingListeners, id] { listeners->listeners.erase(id); });
}

}  // namespace zr
