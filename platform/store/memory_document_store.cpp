/*
 * Answers reads, queries, counts and writes from nested ordered maps, working out the result
 * during the call and passing its completion to Deliver, which posts it or holds it. Set, Update,
 * Commit and transactions all change documents through ApplyWrites, which prepares the whole list
 * before storing it and then sends snapshots to the listeners concerned. A transaction starts from
 * the queue and runs its reads, its function and its writes in one go. Injected faults are
 * counters that later calls use up.
 */
#include "platform/store/memory_document_store.h"

#include <algorithm>
#include <utility>

#include "platform/store/field_path.h"
#include "platform/store/store_checks.h"

namespace zr {
namespace {

std::string Describe(std::string_view operation, const std::string& collection, const std::string& id) {
  return std::string(operation) + " " + collection + "/" + id;
}

// Null both when the path leads nowhere and when the value there is of another kind, so callers
// treat the two alike. The pointer reaches into `document` and must not outlive it.
template <class T>
const T* FieldOf(const ValueMap& document, const std::string& field) {
  const Value* value = FindPath(document, field);
  return value != nullptr ? value->If<T>() : nullptr;
}

const std::int64_t* IntegerField(const ValueMap& document, const std::string& field) {
  return FieldOf<std::int64_t>(document, field);
}

// Needs a query whose value is text, because the pointer from If is used without a check. RunQuery
// gets here only after IsValidQuery.
bool Contains(const ValueMap& document, const Query& query) {
  const std::string* text = FieldOf<std::string>(document, query.field);
  return text != nullptr && text->find(*query.value.If<std::string>()) != std::string::npos;
}

// Whether the count takes the document.
bool Counts(const CountQuery& query, const std::string& id, const ValueMap& data) {
  switch (query.kind) {
    case CountQuery::Kind::All: return true;
    case CountQuery::Kind::AtOrAfter: {
      const UtcTime* time = FieldOf<UtcTime>(data, query.field);
      return time != nullptr && *time >= query.since;
    }
    case CountQuery::Kind::LongerThan: {
      const ValueArray* array = FieldOf<ValueArray>(data, query.field);
      // The size is made signed to match query.value; compared as unsigned, a negative length
      // would turn into a huge number.
      return array != nullptr && static_cast<std::int64_t>(array->size()) > query.value;
    }
    // The three rank kinds leave the switch to share the integer comparison below.
    case CountQuery::Kind::Greater:
    case CountQuery::Kind::EqualBeforeId:
    case CountQuery::Kind::Ahead: break;
  }
  const std::int64_t* value = IntegerField(data, query.field);
  if (value == nullptr) return false;
  bool greater = *value > query.value;
  // IDs compare in byte order. For value 50 and ID "M", a document with 50 and ID "C" is tied
  // before, while "M" itself is not, so a document never counts as ahead of itself.
  bool tiedBefore = *value == query.value && id < query.id;
  if (query.kind == CountQuery::Kind::Greater) return greater;
  if (query.kind == CountQuery::Kind::EqualBeforeId) return tiedBefore;
  return greater || tiedBefore;
}

}  // namespace

// Shared by _listeners and the stop function in the handle, so it lives until both have let go of
// it.
struct MemoryDocumentStore::Listener {
  std::string collection;
  std::string id;
  DocumentListener callback;
  // A separate shared flag, because snapshots already posted or held carry it along and look at it
  // only when they run.
  std::shared_ptr<bool> active = std::make_shared<bool>(true);
  // False until a first snapshot has gone to Deliver. `last` is what was handed over most
  // recently, which the callback may not have seen yet.
  bool delivered = false;
  DocumentSnapshot last;
};

MemoryDocumentStore::MemoryDocumentStore(MainThreadQueue& queue) : _queue(queue) {}

MemoryDocumentStore::~MemoryDocumentStore() {
  *_alive = false;
  // Snapshots still in the queue hold this flag and not the store, so clearing it keeps them from
  // calling back later. Other completions already in the queue carry no flag and still run.
  for (auto& listener : _listeners) *listener->active = false;
}

// --- delivery and faults -------------------------------------------------------

void MemoryDocumentStore::Deliver(std::string description, std::function<void()> work) {
  // The setting at this moment decides. Once holding is turned off, newer results go straight to
  // the queue and can overtake those still held.
  if (_holding) {
    _held.push_back({std::move(description), std::move(work)});
    return;
  }
  _queue.Post(std::move(work));
}

// Uses up one fault per call that returns true: after FailNextReads(2), two reads fail and the
// third works. Callers test their arguments first, so a call refused for those leaves the count
// alone.
bool MemoryDocumentStore::TakeReadFault() {
  if (_readFaults <= 0) return false;
  --_readFaults;
  return true;
}

bool MemoryDocumentStore::TakeWriteFault() {
  if (_writeFaults <= 0) return false;
  --_writeFaults;
  return true;
}

// These replace the count and do not add to it, so passing 0 cancels faults not yet used.
void MemoryDocumentStore::FailNextReads(int count) { _readFaults = count; }
void MemoryDocumentStore::FailNextWrites(int count) { _writeFaults = count; }
void MemoryDocumentStore::ConflictNextTransactionCommits(int count) { _conflicts = count; }
void MemoryDocumentStore::HoldCompletions(bool hold) { _holding = hold; }

std::vector<std::string> MemoryDocumentStore::HeldDescriptions() const {
  std::vector<std::string> descriptions;
  for (const Held& held : _held) descriptions.push_back(held.description);
  return descriptions;
}

// With four results held, the order {2, 0, 2, 9} posts position 2, then 0, skips the repeat and
// the 9, and keeps 1 and 3 in their old order.
void MemoryDocumentStore::ReleaseHeld(const std::vector<std::size_t>& order) {
  std::vector<bool> released(_held.size(), false);
  for (std::size_t position : order) {
    // The work at a released position has been moved out, so posting it again would post an empty
    // function.
    if (position >= _held.size() || released[position]) continue;
    released[position] = true;
    _queue.Post(std::move(_held[position].work));
  }
  // The list is rebuilt only after the posting, so that positions keep their meaning throughout
  // the loop above.
  std::deque<Held> kept;
  for (std::size_t i = 0; i < _held.size(); ++i) {
    if (!released[i]) kept.push_back(std::move(_held[i]));
  }
  _held = std::move(kept);
}

// Posts in the order the results were held. Holding itself stays as it was, so later results may
// be held again.
void MemoryDocumentStore::ReleaseAll() {
  for (Held& held : _held) _queue.Post(std::move(held.work));
  _held.clear();
}

// Null for an unknown collection as well as an unknown document; find is used so that asking
// creates neither. The pointer leads into the store itself, so a later write to the document shows
// through it.
const ValueMap* MemoryDocumentStore::Peek(const std::string& collection, const std::string& id) const {
  auto found = _collections.find(collection);
  if (found == _collections.end()) return nullptr;
  auto document = found->second.find(id);
  return document == found->second.end() ? nullptr : &document->second;
}

// Copies the data, so a snapshot waiting for delivery is not changed by later writes.
DocumentSnapshot MemoryDocumentStore::Read(const std::string& collection, const std::string& id) const {
  DocumentSnapshot snapshot;
  snapshot.Id = id;
  snapshot.FromCache = _offline;
  if (const ValueMap* data = Peek(collection, id)) {
    snapshot.Exists = true;
    snapshot.Data = *data;
  }
  return snapshot;
}

// --- reads ----------------------------------------------------------------------

void MemoryDocumentStore::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  if (!IsValidDocumentRef(collection, id) || TakeReadFault()) {
    Deliver(Describe("Get", collection, id), [done = std::move(done)] { done(StoreStatus::Failed, {}); });
    return;
  }
  // The answer is fixed here, not at delivery: a Set made after this call but before the
  // completion runs does not show in it.
  DocumentSnapshot snapshot = Read(collection, id);
  StoreStatus status = snapshot.Exists ? StoreStatus::Ok : StoreStatus::NotFound;
  Deliver(Describe("Get", collection, id),
          [done = std::move(done), status, snapshot = std::move(snapshot)] { done(status, snapshot); });
}

void MemoryDocumentStore::RunQuery(Query query, QueryCompletion done) {
  std::string description = "Query " + query.collection + " " + query.field;
  if (!IsValidQuery(query) || TakeReadFault()) {
    Deliver(std::move(description), [done = std::move(done)] { done(StoreStatus::Failed, {}); });
    return;
  }
  // Points at map entries to avoid copying documents that may be cut off by the limit. The
  // pointers hold because nothing changes the collection before the results are copied.
  std::vector<std::pair<std::int64_t, const std::pair<const std::string, ValueMap>*>> ranked;
  QuerySnapshot result;
  auto found = _collections.find(query.collection);
  // Stands in for a collection that has no documents yet, so the query succeeds with an empty
  // result. It is declared outside the expression because `documents` refers to it.
  const Collection empty;
  const Collection& documents = found != _collections.end() ? found->second : empty;
  for (const auto& entry : documents) {
    const auto& [id, data] = entry;
    switch (query.kind) {
      case Query::Kind::All: result.Documents.push_back({id, true, data}); break;
      case Query::Kind::IdEquals:
        if (id == *query.value.If<std::string>()) result.Documents.push_back({id, true, data});
        break;
      case Query::Kind::FieldEquals: {
        const Value* value = FindPath(data, query.field);
        if (value != nullptr && *value == query.value) result.Documents.push_back({id, true, data});
        break;
      }
      case Query::Kind::FieldContains:
        // The limit is tested first, so no more texts are searched once the result is full. As the
        // map runs in ID order, the matches kept are those with the lowest IDs.
        if (static_cast<std::int64_t>(result.Documents.size()) < query.limit && Contains(data, query))
          result.Documents.push_back({id, true, data});
        break;
      case Query::Kind::FieldAtLeastDescending:
      case Query::Kind::TopDescending: {
        const std::int64_t* value = IntegerField(data, query.field);
        // TopDescending ignores the minimum; the null test comes before the value is read, and the
        // next line drops documents without an integer.
        bool wanted = query.kind == Query::Kind::TopDescending || (value != nullptr && *value >= query.minimum);
        if (value != nullptr && wanted) ranked.emplace_back(*value, &entry);
        break;
      }
    }
  }
  // The map iterates in ID order, so a stable sort keeps IDs ascending among equals.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // With A at 5, B at 9 and C at 9, a limit of 2 leaves B and C. A shorter list must be left
  // alone, since resize would otherwise add null entries.
  if (query.kind == Query::Kind::TopDescending && ranked.size() > static_cast<std::size_t>(query.limit)) {
    ranked.resize(static_cast<std::size_t>(query.limit));
  }
  for (const auto& [value, entry] : ranked) result.Documents.push_back({entry->first, true, entry->second});
  result.FromCache = _offline;
  Deliver(std::move(description),
          [done = std::move(done), result = std::move(result)] { done(StoreStatus::Ok, result); });
}

void MemoryDocumentStore::ActOffline(bool offline, std::size_t waiting) {
  _offline = offline;
  const std::size_t count = offline ? waiting : 0;
  // Posted directly, so HoldCompletions does not delay these calls. Each looks its listener up
  // again by ID when it runs, which skips one stopped in the meantime.
  for (const auto& [id, listener] : _pendingListeners) {
    // The copied pointer keeps the flag readable after the store is gone, so it is tested before
    // any member is touched.
    _queue.Post([alive = _alive, this, id, count] {
      if (!*alive) return;
      auto found = _pendingListeners.find(id);
      if (found != _pendingListeners.end()) found->second(count);
    });
  }
}

ListenerHandle MemoryDocumentStore::ListenPendingWrites(std::function<void(std::size_t)> listener) {
  // Numbers are not reused, so a call posted for a stopped listener cannot reach a later one. A
  // new listener hears nothing until the next ActOffline.
  const int id = _nextPendingListener++;
  _pendingListeners.emplace(id, std::move(listener));
  return ListenerHandle([alive = _alive, this, id] {
    if (*alive) _pendingListeners.erase(id);
  });
}

void MemoryDocumentStore::Count(CountQuery query, CountCompletion done) {
  std::string description = "Count " + query.collection + " " + query.field;
  if (!IsValidCountQuery(query) || TakeReadFault()) {
    Deliver(std::move(description), [done = std::move(done)] { done(StoreStatus::Failed, 0); });
    return;
  }
  std::int64_t count = 0;
  auto found = _collections.find(query.collection);
  if (found != _collections.end()) {
    // Adds 1 or 0 for each document; a collection without documents gives Ok and 0.
    for (const auto& [id, data] : found->second) count += Counts(query, id, data);
  }
  Deliver(std::move(description), [done = std::move(done), count] { done(StoreStatus::Ok, count); });
}

// --- writes ---------------------------------------------------------------------

StoreStatus MemoryDocumentStore::ApplyWrites(const std::vector<DocumentWrite>& writes) {
  // The whole list is checked before a write fault is taken, so an invalid list does not use one
  // up.
  for (const DocumentWrite& write : writes) {
    if (!IsValidWrite(write)) return StoreStatus::Failed;
  }
  if (TakeWriteFault()) return StoreStatus::Failed;
  // Staged first, so a refused write leaves every document as it was.
  std::map<std::pair<std::string, std::string>, ValueMap> staged;
  for (const DocumentWrite& write : writes) {
    auto key = std::make_pair(write.collection, write.id);
    std::optional<ValueMap> current;
    // A second write to the same document builds on the staged result of the first; starting from
    // the stored copy would lose the first one.
    if (auto it = staged.find(key); it != staged.end()) current = it->second;
    else if (const ValueMap* stored = Peek(write.collection, write.id)) current = *stored;
    PreparedWrite prepared = PrepareWrite(write, std::move(current));
    if (prepared.status != StoreStatus::Ok) return prepared.status;
    staged[key] = std::move(prepared.document);
  }
  // Everything is stored before the first listener is told, so each snapshot shows the finished
  // batch. A document written twice is announced once, because `staged` has one entry for it.
  for (auto& [key, document] : staged) _collections[key.first][key.second] = std::move(document);
  for (const auto& [key, document] : staged) AfterChange(key.first, key.second);
  return StoreStatus::Ok;
}

void MemoryDocumentStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                              WriteCompletion done) {
  WriteBatch batch;
  batch.Set(collection, id, std::move(document));
  // Listener snapshots reach Deliver inside ApplyWrites, so they come ahead of this write's own
  // completion.
  StoreStatus status = ApplyWrites(batch.Writes());
  Deliver(Describe("Set", collection, id), [done = std::move(done), status] {
    // The completion is optional, and calling an empty std::function would throw.
    if (done) done(status);
  });
}

void MemoryDocumentStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                                 WriteCompletion done) {
  WriteBatch batch;
  batch.Update(collection, id, std::move(fields));
  StoreStatus status = ApplyWrites(batch.Writes());
  Deliver(Describe("Update", collection, id), [done = std::move(done), status] {
    if (done) done(status);
  });
}

void MemoryDocumentStore::Commit(WriteBatch batch, WriteCompletion done) {
  // A batch refused by IsValidBatch never reaches ApplyWrites, so it changes nothing and uses up
  // no write fault.
  StoreStatus status = IsValidBatch(batch) ? ApplyWrites(batch.Writes()) : StoreStatus::Failed;
  if (status == StoreStatus::Ok) {
    // Noted only after the writes succeeded, each ID once and in the order first seen.
    for (const std::string& id : batch.LocalAccounts()) {
      if (std::find(_localAccounts.begin(), _localAccounts.end(), id) == _localAccounts.end()) {
        _localAccounts.push_back(id);
      }
    }
  }
  Deliver("Commit", [done = std::move(done), status] {
    if (done) done(status);
  });
}

void MemoryDocumentStore::ListLocalAccounts(LocalAccountsCompletion done) {
  if (TakeReadFault()) {
    Deliver("ListLocalAccounts", [done = std::move(done)] { done(StoreStatus::Failed, {}); });
    return;
  }
  // The list is copied now, so a Commit or ForgetLocalAccounts before delivery does not alter the
  // answer.
  Deliver("ListLocalAccounts", [done = std::move(done), ids = _localAccounts] { done(StoreStatus::Ok, ids); });
}

// --- transactions ---------------------------------------------------------------

void MemoryDocumentStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                         TransactionCompletion done) {
  // Run from the queue, as a backend with a worker thread would: never inside this call.
  _queue.Post([this, alive = std::weak_ptr<bool>(_alive), reads = std::move(reads),
               function = std::move(function), done = std::move(done)]() mutable {
    if (alive.expired()) return;
    // HoldCompletions does not delay the attempt itself, which was posted directly; only its
    // outcome goes through Deliver. Attempts count from 1.
    RunTransactionAttempt(std::move(reads), std::move(function), std::move(done), 1);
  });
}

namespace {

// A plan without writes passes, as all_of is true for an empty list.
bool WritesOnlyRead(const std::vector<DocumentWrite>& writes, const std::vector<DocumentRef>& reads) {
  return std::all_of(writes.begin(), writes.end(), [&](const DocumentWrite& write) {
    return std::any_of(reads.begin(), reads.end(), [&](const DocumentRef& read) {
      return read.collection == write.collection && read.id == write.id;
    });
  });
}

TransactionOutcome OutcomeOf(StoreStatus status) {
  if (status == StoreStatus::Ok) return TransactionOutcome::Committed;
  return status == StoreStatus::NotFound ? TransactionOutcome::NotFound : TransactionOutcome::Failed;
}

}  // namespace

void MemoryDocumentStore::RunTransactionAttempt(std::vector<DocumentRef> reads, TransactionFunction function,
                                                TransactionCompletion done, int attempt) {
  // Moves `done` out of the enclosing call, so it may run only once; every path either ends with
  // it or hands `done` on to the next attempt.
  auto finish = [this, &done](TransactionOutcome outcome) {
    Deliver("Transaction", [done = std::move(done), outcome] {
      if (done) done(outcome);
    });
  };
  // The empty test is needed on its own, because all_of would accept an empty list.
  bool validReads = !reads.empty() && std::all_of(reads.begin(), reads.end(), [](const DocumentRef& read) {
    return IsValidDocumentRef(read.collection, read.id);
  });
  // One fault covers the whole list of reads, and every new attempt asks again.
  if (!validReads || TakeReadFault()) return finish(TransactionOutcome::Failed);
  std::vector<DocumentSnapshot> snapshots;
  for (const DocumentRef& read : reads) snapshots.push_back(Read(read.collection, read.id));
  TransactionPlan plan = function(snapshots);
  if (plan.Aborted()) return finish(TransactionOutcome::Aborted);
  if (!WritesOnlyRead(plan.Writes(), reads)) return finish(TransactionOutcome::Failed);
  // The conflict strikes after the function has run but before ApplyWrites, so nothing is stored.
  // With two conflicts set, the function runs three times if the attempt limit allows, each time
  // on freshly read snapshots. Aborted or refused plans use up no conflict.
  if (_conflicts > 0) {
    --_conflicts;
    if (attempt >= kMaxTransactionAttempts) return finish(TransactionOutcome::Failed);
    return RunTransactionAttempt(std::move(reads), std::move(function), std::move(done), attempt + 1);
  }
  finish(OutcomeOf(ApplyWrites(plan.Writes())));
}

// --- listeners ------------------------------------------------------------------

void MemoryDocumentStore::SendSnapshot(const std::shared_ptr<Listener>& listener) {
  DocumentSnapshot snapshot = Read(listener->collection, listener->id);
  // Drops a snapshot equal to the last one handed over. `delivered` lets the first through even
  // for a missing document, which could look like the empty `last`. FromCache is not compared, so
  // going offline alone sends nothing.
  if (listener->delivered && snapshot.Exists == listener->last.Exists && snapshot.Data == listener->last.Data) return;
  listener->delivered = true;
  listener->last = snapshot;
  StoreStatus status = snapshot.Exists ? StoreStatus::Ok : StoreStatus::NotFound;
  Deliver(Describe("Snapshot", listener->collection, listener->id),
          [active = listener->active, callback = listener->callback, status, snapshot = std::move(snapshot)] {
            if (*active) callback(status, snapshot);
          });
}

// Two listeners on one document each get a snapshot, compared with their own `last`.
void MemoryDocumentStore::AfterChange(const std::string& collection, const std::string& id) {
  for (const auto& listener : _listeners) {
    if (listener->collection == collection && listener->id == id) SendSnapshot(listener);
  }
}

ListenerHandle MemoryDocumentStore::Listen(const std::string& collection, const std::string& id,
                                           DocumentListener listener) {
  auto entry = std::make_shared<Listener>();
  entry->collection = collection;
  entry->id = id;
  entry->callback = std::move(listener);
  // A failed first read still registers the listener. `delivered` stays false, so the next write
  // to the document sends a snapshot whatever it holds.
  if (!IsValidDocumentRef(collection, id) || TakeReadFault()) {
    Deliver(Describe("Snapshot", collection, id), [active = entry->active, callback = entry->callback] {
      if (*active) callback(StoreStatus::Failed, {});
    });
  } else {
    SendSnapshot(entry);
  }
  _listeners.push_back(entry);
  // Clearing the flag silences snapshots already queued or held, while leaving _listeners stops
  // new ones.
  return ListenerHandle([this, alive = std::weak_ptr<bool>(_alive), entry] {
    *entry->active = false;
    if (alive.expired()) return;
    std::erase(_listeners, entry);
  });
}

}  // namespace zr
