/*
 * Reads and writes leaderboard rows, one collection per difficulty, each row named by its account
 * ID. Writes are batched and handed to WriteBack, while reads go to the store that _store returns
 * and finish in callbacks. Those callbacks capture copies of what they need instead of the table,
 * and look up the screen through its handle when the answer arrives, so either may be gone by
 * then. A difficulty without a collection, or a missing store on a read, ends the call early.
 */
#include "leaderboards/leaderboard_table.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

#include "accounts/friends_list_utility.h"
#include "accounts/pending_writes_utility.h"
#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "platform/log.h"
#include "platform/store/document_store.h"
#include "records/player_services.h"

namespace zr {

namespace {

// The answers of one friends view gathered so far; shared by its queries.
template <class Entry>
struct FriendRows {
  std::vector<Entry> rows;
  // Counts successful queries, including those that found no row, so it can exceed the number of
  // rows.
  std::size_t answers = 0;
  // Once set it stays set, and later answers are ignored.
  bool failed = false;
  bool fromCache = false;  // any answer was the store's offline copy
};

}  // namespace

template <class Entry>
const char* LeaderboardTable<Entry>::CollectionOf(Difficulty diff) const {
  switch (diff) {
    case Difficulty::Easy: return _kind.collections[0];
    case Difficulty::Medium: return _kind.collections[1];
    case Difficulty::Hard: return _kind.collections[2];
  }
  // Reached by a value outside the enum; callers take nullptr as nothing to do.
  return nullptr;
}

template <class Entry>
void LeaderboardTable<Entry>::SetRows(const std::string& accountId, const Entry& row) const {
  WriteBatch batch;
  // The same whole row goes into each of the three collections, in one batch.
  for (const char* collection : _kind.collections) batch.Set(collection, accountId, ToMap(row));
  WriteBack(std::move(batch));
}

template <class Entry>
void LeaderboardTable<Entry>::UpdateValue(const std::string& accountId, std::int32_t value, Difficulty diff) const {
  const char* collection = CollectionOf(diff);
  if (collection == nullptr) return;
  WriteBatch batch;
  // Names only the ranked field, so the row's display name and theme are not part of the write.
  batch.Update(collection, accountId, FieldUpdates{{_kind.valueField, Value(value)}});
  WriteBack(std::move(batch));
}

// Checks the stored row against the local record and writes only when they disagree. loadedBest is
// the best known when the check began; currentRow gives the record as it stands when the answer
// comes.
template <class Entry>
void LeaderboardTable<Entry>::RepairRow(const std::string& accountId, Difficulty diff, std::int32_t loadedBest,
                                        std::function<std::optional<Entry>()> currentRow) const {
  const char* collection = CollectionOf(diff);
  DocumentStore* db = _store();
  if (collection == nullptr || db == nullptr) return;
  // The record is read again when the row arrives: a round may end in
  // between, its commit carrying the row, and the repair must not take that
  // back. A row that held the loaded best was right then, and stays right.
  db->Get(collection, accountId,
          [collection, accountId, loadedBest, currentRow = std::move(currentRow), field = _kind.valueField,
           value = _kind.value](StoreStatus status, const DocumentSnapshot& stored) {
            const std::optional<Entry> row = currentRow();
            // A failed read says nothing about the row, so nothing is written; only NotFound
            // counts as missing.
            if (!row || status == StoreStatus::Failed) return;
            const Value best((*row).*value);
            if (status == StoreStatus::NotFound) {
              Log("Leaderboard row " + std::string(collection) + "/" + accountId + " is missing; setting it up");
              return WriteBackDocument(collection, accountId, ToMap(*row));
            }
            const Value* held = stored.FieldValue(field);
            // With a loaded best of 7 and a round since raising it to 9, a stored 7 or 9 is left
            // alone and a stored 5 is set to 9. A row lacking the field is set as well.
            if (held != nullptr && (*held == best || *held == Value(loadedBest))) return;
            Log("Leaderboard row " + std::string(collection) + "/" + accountId + " disagrees with the record; " +
                "setting " + field + " to the record's best");
            WriteBatch batch;
            batch.Update(collection, accountId, FieldUpdates{{field, best}});
            WriteBack(std::move(batch));
          });
}

template <class Entry>
void LeaderboardTable<Entry>::LoadTop20(Difficulty diff, Handle<Screen> screen) const {
  const char* collection = CollectionOf(diff);
  DocumentStore* db = _store();
  if (collection == nullptr || db == nullptr) return;
  db->RunQuery(Query::TopDescending(collection, _kind.valueField, 20),
               [screen, diff](StoreStatus status, const QuerySnapshot& result) {
                 // A failure is reported in place of rows, so the screen can tell it from an empty
                 // board.
                 if (status != StoreStatus::Ok) {
                   if (Screen* target = screen.Get()) target->LeaderboardFailed(diff);
                   return;
                 }
                 std::vector<Entry> rows;
                 rows.reserve(result.Count());
                 for (const DocumentSnapshot& document : result.Documents) rows.push_back(document.ToRecord<Entry>());
                 Screen* target = screen.Get();
                 if (target == nullptr) return;
                 if (result.FromCache) target->RowsFromCache(diff);
                 target->LoadLeaderboard(rows, diff);
               });
}

// Works in two steps: reads the player's row, then counts the rows ahead of it. A failed step
// reports nothing, since -1 is a definite answer: the row is missing or behind.
template <class Entry>
void LeaderboardTable<Entry>::FindPosition(Difficulty diff, const std::string& accountId, std::int32_t localBest,
                                           std::function<void(int)> report) const {
  const char* collection = CollectionOf(diff);
  DocumentStore* db = _store();
  if (collection == nullptr || db == nullptr) return;
  // The player's own row first: its stored value decides whether it ranks at
  // all, and is the value to rank, as in a walk of the rows >= localBest.
  db->Get(collection, accountId,
          [store = _store, collection, field = _kind.valueField, accountId, localBest, report = std::move(report)](
              StoreStatus status, const DocumentSnapshot& row) {
            if (status == StoreStatus::Failed) return;
            const Value* stored = status == StoreStatus::Ok ? row.FieldValue(field) : nullptr;
            const std::int64_t* value = stored != nullptr ? stored->If<std::int64_t>() : nullptr;
            // With a local best of 12, a stored 10 reports -1, while a stored 15 is ranked as 15.
            if (value == nullptr || *value < localBest) {
              report(-1);
              return;
            }
            // Asked for again because the store may have gone while the first read was under way.
            DocumentStore* db = store();
            if (db == nullptr) return;
            db->Count(CountQuery::Ahead(collection, field, *value, accountId),
                      [report](StoreStatus countStatus, std::int64_t ahead) {
                        // Ranks start at 1: no rows ahead gives 1, four ahead give 5.
                        if (countStatus == StoreStatus::Ok) report(static_cast<int>(ahead + 1));
                      });
          });
}

// Sends one query per ID and joins the answers in a shared FriendRows; whichever answer comes last
// sorts the rows and delivers them. An empty list is turned away because no answer would ever come
// to finish it.
template <class Entry>
void LeaderboardTable<Entry>::LoadFriends(Difficulty diff, const std::vector<std::string>& ids,
                                          Handle<Screen> screen) const {
  const char* collection = CollectionOf(diff);
  DocumentStore* db = _store();
  if (collection == nullptr || db == nullptr || ids.empty()) return;
  auto gathered = std::make_shared<FriendRows<Entry>>();
  // Copied before the first query, as the caller's list may be gone when the answers arrive.
  const std::size_t expected = ids.size();
  for (const std::string& id : ids) {
    db->RunQuery(Query::WhereIdEquals(collection, id),
                 [gathered, expected, screen, diff, value = _kind.value, id](StoreStatus status,
                                                                             const QuerySnapshot& result) {
                   // The first failure has already told the screen, so it hears of it once and
                   // gets no partial list.
                   if (gathered->failed) return;
                   if (status != StoreStatus::Ok) {
                     Log("Leaderboard row " + id + " could not be read; the friends view is not shown.");
                     gathered->failed = true;
                     if (Screen* target = screen.Get()) target->LeaderboardFailed(diff);
                     return;
                   }
                   // A friend without a row adds nothing here but still counts as an answer below:
                   // four IDs with one row missing give four answers and three rows.
                   if (result.Count() > 0) gathered->rows.push_back(result.Documents.front().ToRecord<Entry>());
                   gathered->fromCache = gathered->fromCache || result.FromCache;
                   if (++gathered->answers < expected) return;
                   // Highest first; equal values keep the order in which their answers arrived.
                   std::stable_sort(gathered->rows.begin(), gathered->rows.end(),
                                    [value](const Entry& a, const Entry& b) { return a.*value > b.*value; });
                   Screen* target = screen.Get();
                   if (target == nullptr) return;
                   // One cached answer is enough to mark the whole view as cached.
                   if (gathered->fromCache) target->RowsFromCache(diff);
                   target->LoadLeaderboard(gathered->rows, diff);
                 });
  }
}

std::vector<std::string> FriendsViewIDs() {
  assert(FriendsListUtility::Instance != nullptr && "The friends view needs FriendsListUtility.");
  std::vector<std::string> ids;
  if (FriendsListUtility::Instance != nullptr) ids = FriendsListUtility::Instance->GetFriendIDs();
  // Adding the player places them among their friends and keeps the list from being empty, which
  // LoadFriends would ignore.
  ids.push_back(PlayerAccountID());
  return ids;
}

// The member templates are defined in this source file, so other sources can link only to the
// entry types instantiated here; a new one needs its own line.
template class LeaderboardTable<DailyLeaderboardEntry>;
template class LeaderboardTable<ChallengeLeaderboardEntry>;

}  // namespace zr
