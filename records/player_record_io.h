#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "accounts/pending_writes_utility.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/log.h"
#include "platform/store/document_store.h"
#include "platform/store/record.h"
#include "records/player_services.h"

namespace zr {

// How the records services read and write the player's one document of their
// collection: the whole record every time.

// Writes `record` whole as `collection`/`accountId`, through the pending
// writes (a failed write is kept and tried again), with the fields its load
// could not read as they were stored. When the game changed one of those,
// the write-back is refused (PendingWritesUtility::RefuseWriteBack) and the
// stored document stays as it is. `afterWrite` (may be empty) runs once the
// store has answered the first try, whatever the outcome, or at once when
// nothing is written.
template <class Record>
void WritePlayerRecord(const char* collection, const std::string& accountId, const Record& record,
                       const UnreadFields& unread, std::function<void()> afterWrite) {
  std::optional<ValueMap> document = unread.WriteBackOf(record);
  if (!document) {
    if (PendingWritesUtility::Instance != nullptr) {
      PendingWritesUtility::Instance->RefuseWriteBack(std::string(collection) + "/" + accountId);
    }
    if (afterWrite) afterWrite();
    return;
  }
  WriteBackDocument(collection, accountId, std::move(*document), std::move(afterWrite));
}

// Reads `collection`/(the player's account ID) into `*record`, and into
// `*unread` what it could not read; both belong to `owner`: nothing happens
// once the owner is gone. A document that does not exist is created empty
// (so a start-up waiting for it goes on) and `afterGrabbed` follows that
// write; a failed read calls `afterFailed` and changes nothing, here or in
// the store. At most one action runs, once.
template <class Record>
void GrabPlayerRecord(Handle<Component> owner, Record* record, UnreadFields* unread, const char* collection,
                      const char* label, std::function<void()> afterGrabbed, std::function<void()> afterFailed) {
  DocumentStore* db = ServiceStore();
  if (db == nullptr) {
    if (afterFailed) afterFailed();
    return;
  }
  const std::string accountId = PlayerAccountID();
  db->Get(collection, accountId,
          [owner, record, unread, collection, label, accountId, afterGrabbed = std::move(afterGrabbed),
           afterFailed = std::move(afterFailed)](StoreStatus status, const DocumentSnapshot& snapshot) mutable {
            if (!owner) return;
            switch (status) {
              case StoreStatus::Ok: {
                Record loaded{};
                *unread = ReadKeepingUnread(snapshot.Data, loaded);
                *record = std::move(loaded);
                if (afterGrabbed) afterGrabbed();
                return;
              }
              case StoreStatus::NotFound:
                Log(std::string(label) + " document " + accountId + " does not exist; creating it empty.");
                *record = Record{};
                *unread = UnreadFields{};
                WritePlayerRecord(collection, accountId, *record, *unread, std::move(afterGrabbed));
                return;
              case StoreStatus::Failed:
                Log(std::string(label) + " document " + accountId + " could not be read.");
                if (afterFailed) afterFailed();
                return;
            }
          });
}

}  // namespace zr
