#pragma once

#include <functional>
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
// writes (a failed write is kept and tried again). `afterWrite` (may be empty)
// runs once the store has answered the first try, whatever the outcome.
template <class Record>
void WritePlayerRecord(const char* collection, const std::string& accountId, const Record& record,
                       std::function<void()> afterWrite) {
  WriteBackDocument(collection, accountId, ToMap(record), std::move(afterWrite));
}

// Reads `collection`/(the player's account ID) into `*record`, which belongs
// to `owner`: nothing happens once the owner is gone. A document that does
// not exist is created empty (so a start-up waiting for it goes on) and
// `afterGrabbed` follows that write; a failed read calls `afterFailed` and
// changes nothing, here or in the store. At most one action runs, once.
template <class Record>
void GrabPlayerRecord(Handle<Component> owner, Record* record, const char* collection, const char* label,
                      std::function<void()> afterGrabbed, std::function<void()> afterFailed) {
  DocumentStore* db = ServiceStore();
  if (db == nullptr) {
    if (afterFailed) afterFailed();
    return;
  }
  const std::string accountId = PlayerAccountID();
  db->Get(collection, accountId,
          [owner, record, collection, label, accountId, afterGrabbed = std::move(afterGrabbed),
           afterFailed = std::move(afterFailed)](StoreStatus status, const DocumentSnapshot& snapshot) mutable {
            if (!owner) return;
            switch (status) {
              case StoreStatus::Ok:
                *record = snapshot.ToRecord<Record>();
                if (afterGrabbed) afterGrabbed();
                return;
              case StoreStatus::NotFound:
                Log(std::string(label) + " document " + accountId + " does not exist; creating it empty.");
                *record = Record{};
                WritePlayerRecord(collection, accountId, *record, std::move(afterGrabbed));
                return;
              case StoreStatus::Failed:
                Log(std::string(label) + " document " + accountId + " could not be read.");
                if (afterFailed) afterFailed();
                return;
            }
          });
}

}  // namespace zr
