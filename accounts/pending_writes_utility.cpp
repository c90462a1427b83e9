#include "accounts/pending_writes_utility.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

#include "accounts/cloud_store_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace zr {

namespace {

constexpr double kFirstBackoffSeconds = 1.0;
constexpr double kLongestBackoffSeconds = 30.0;

void RunAll(std::vector<std::function<void()>>& actions) {
  for (auto& action : std::exchange(actions, {})) {
    if (action) action();
  }
}

}  // namespace

void PendingWritesUtility::Awake() {
  Instance = this;
  _serverQueue = _store.ListenPendingWrites([this](std::size_t count) { _waitingForServer = count; });
}

void PendingWritesUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  _serverQueue.Stop();
  // The commit on its way may still fail, so it goes again with the rest:
  // every write is a set of whole documents or of fields, so storing one a
  // second time leaves what the first time left.
  WriteBatch last = _inFlight ? std::exchange(_sending, WriteBatch{}) : WriteBatch{};
  last.Then(std::exchange(_waiting, WriteBatch{}));
  if (last.Empty()) return;
  Log("Writing the progress not yet stored before closing");
  _store.Commit(std::move(last), [](StoreStatus status) {
    if (status != StoreStatus::Ok) Log("The last write before closing failed: that progress is lost");
  });
}

void PendingWritesUtility::Write(WriteBatch batch, std::function<void()> afterAnswer) {
  if (_openScopes > 0) {
    _scoped.Then(std::move(batch));
    _scopedAnswers.push_back(std::move(afterAnswer));
    return;
  }
  _waiting.Then(std::move(batch));
  _waitingAnswers.push_back(std::move(afterAnswer));
  Pump();
}

void PendingWritesUtility::RefuseWriteBack(const std::string& what) {
  ++_refusedWriteBacks;
  Log("Not writing " + what + ": it holds fields that could not be read and were changed since" +
      (_openScopes > 0 ? "; the writes that belong with it are not written either" : ""));
  if (_openScopes > 0) _scopeRefused = true;
}

void PendingWritesUtility::CloseScope() {
  if (--_openScopes > 0) return;
  if (std::exchange(_scopeRefused, false)) {
    _scoped = WriteBatch{};
    RunAll(_scopedAnswers);
    return;
  }
  _waiting.Then(std::exchange(_scoped, WriteBatch{}));
  for (auto& answer : std::exchange(_scopedAnswers, {})) _waitingAnswers.push_back(std::move(answer));
  Pump();
}

void PendingWritesUtility::Pump() {
  if (_inFlight || _retryScheduled || _waiting.Empty()) return;
  _inFlight = true;
  _sending = std::exchange(_waiting, WriteBatch{});
  _sendingAnswers = std::exchange(_waitingAnswers, {});
  Resend();
}

void PendingWritesUtility::TakeAnswer(StoreStatus status) {
  if (status == StoreStatus::NotFound) return DropUpdatesOfMissingDocuments();
  _inFlight = false;
  if (status == StoreStatus::Ok) {
    if (_failedCommits > 0) Log("Progress stored after " + std::to_string(_failedCommits) + " failed writes");
    _failedCommits = 0;
    _sending = WriteBatch{};
  } else {
    KeepForRetry();
  }
  RunAll(_sendingAnswers);
  Pump();
}

void PendingWritesUtility::KeepForRetry() {
  ++_failedCommits;
  // Back in front of what waits, so the next commit carries both in order.
  WriteBatch again = std::exchange(_sending, WriteBatch{});
  again.Then(std::exchange(_waiting, WriteBatch{}));
  _waiting = std::move(again);
  const double wait = BackoffSeconds();
  Log("A write failed; trying again in " + std::to_string(static_cast<int>(wait)) + " s");
  _retryScheduled = true;
  StartSequence(RetryAfter(wait));
}

// A field update of a document that does not exist fails its whole batch,
// and would fail it again on every try, holding back all progress behind it.
// Such an update cannot be made at all (a missing leaderboard row is
// recreated at the next login), so it is taken out and the rest goes again.
void PendingWritesUtility::DropUpdatesOfMissingDocuments() {
  std::vector<DocumentRef> updated;
  for (const DocumentWrite& write : _sending.Writes()) {
    if (write.kind != DocumentWrite::Kind::Update || _sending.SetsWhole(write.collection, write.id)) continue;
    bool listed = std::any_of(updated.begin(), updated.end(), [&](const DocumentRef& ref) {
      return ref.collection == write.collection && ref.id == write.id;
    });
    if (!listed) updated.push_back({write.collection, write.id});
  }
  struct Check {
    std::size_t unanswered = 0;
    std::vector<DocumentRef> missing;
    bool failed = false;
  };
  auto check = std::make_shared<Check>();
  check->unanswered = updated.size();
  if (updated.empty()) return TakeAnswer(StoreStatus::Failed);
  for (const DocumentRef& ref : updated) {
    _store.Get(
        ref.collection, ref.id, [self = MakeHandle(*this), check, ref](StoreStatus status, const DocumentSnapshot&) {
          if (status == StoreStatus::NotFound) check->missing.push_back(ref);
          check->failed |= status == StoreStatus::Failed;
          if (--check->unanswered > 0) return;
          PendingWritesUtility* writes = self.Get();
          if (writes == nullptr) return;
          if (check->failed || check->missing.empty()) return writes->TakeAnswer(StoreStatus::Failed);
          for (const DocumentRef& gone : check->missing) {
            writes->_sending.RemoveUpdatesOf(gone.collection, gone.id);
            Log("Dropped the field updates of " + gone.collection + "/" + gone.id + ": the document does not exist");
          }
          writes->Resend();
        });
  }
}

void PendingWritesUtility::Resend() {
  if (_sending.Empty()) return TakeAnswer(StoreStatus::Ok);
  _store.Commit(_sending, [self = MakeHandle(*this)](StoreStatus status) {
    if (PendingWritesUtility* writes = self.Get()) writes->TakeAnswer(status);
  });
}

Task PendingWritesUtility::RetryAfter(double seconds) {
  co_await WaitRealtime(seconds);
  _retryScheduled = false;
  Pump();
}

double PendingWritesUtility::BackoffSeconds() const {
  double wait = kFirstBackoffSeconds;
  for (int i = 1; i < _failedCommits && wait < kLongestBackoffSeconds; ++i) wait *= 2;
  return std::min(wait, kLongestBackoffSeconds);
}

PendingWritesUtility::BatchScope::BatchScope() : _owner(PendingWritesUtility::Instance) {
  if (_owner != nullptr) ++_owner->_openScopes;
}

PendingWritesUtility::BatchScope::~BatchScope() {
  // The owner outlives every scope: scopes live inside one call on the main
  // thread, and services are destroyed only between frames.
  if (_owner != nullptr) _owner->CloseScope();
}

void WriteBack(WriteBatch batch, std::function<void()> afterAnswer) {
  assert(PendingWritesUtility::Instance != nullptr && "Write-backs need PendingWritesUtility to be registered.");
  if (PendingWritesUtility::Instance != nullptr) {
    PendingWritesUtility::Instance->Write(std::move(batch), std::move(afterAnswer));
    return;
  }
  if (CloudStoreUtility::Instance == nullptr) {
    if (afterAnswer) afterAnswer();
    return;
  }
  CloudStoreUtility::Instance->db.Commit(std::move(batch), [afterAnswer = std::move(afterAnswer)](StoreStatus) {
    if (afterAnswer) afterAnswer();
  });
}

void WriteBackDocument(const std::string& collection, const std::string& id, ValueMap document,
                       std::function<void()> afterAnswer) {
  WriteBatch batch;
  batch.Set(collection, id, std::move(document));
  WriteBack(std::move(batch), std::move(afterAnswer));
}

}  // namespace zr
