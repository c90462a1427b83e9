/*
 * Keeps query answers in one map guarded by one mutex. A caller tries Find first; on a miss it
 * takes a ticket from Begin before it reads the database, then passes the ticket and the rows to
 * Store. AfterWrite raises the collection's counter, which voids tickets taken earlier, and erases
 * that collection's entries.
 */
#include "server/top_query_cache.h"

namespace zr::server {
namespace {

// Collection and field names hold no NUL (the store's name checks), so the key is unambiguous.
std::string Key(const Query& query) {
  return query.collection + '\0' + query.field + '\0' + std::to_string(query.limit);
}

}  // namespace

bool TopQueryCache::Keeps(const Query& query) {
  return query.kind == Query::Kind::TopDescending && query.limit > 0 && query.limit <= kMaxRows;
}

TopQueryCache::Documents TopQueryCache::Find(const Query& query) {
  if (_lifetime.count() <= 0 || !Keeps(query)) return nullptr;
  std::string key = Key(query);
  std::lock_guard lock(_mutex);
  auto found = _entries.find(key);
  if (found == _entries.end() || Clock::now() >= found->second.expires) return nullptr;
  return found->second.documents;
}

TopQueryCache::Ticket TopQueryCache::Begin(const std::string& collection) {
  Ticket ticket;
  ticket.began = Clock::now();
  std::lock_guard lock(_mutex);
  auto found = _writes.find(collection);
  if (found != _writes.end()) ticket.writes = found->second;
  return ticket;
}

void TopQueryCache::Store(const Query& query, const Ticket& ticket, std::vector<StoredDocument> documents) {
  if (_lifetime.count() <= 0 || !Keeps(query)) return;
  auto kept = std::make_shared<const std::vector<StoredDocument>>(std::move(documents));
  std::string key = Key(query);
  std::lock_guard lock(_mutex);
  auto writes = _writes.find(query.collection);
  // A collection without writes counts as 0, like a fresh ticket. A ticket holding 3 is refused
  // once a write has made the count 4.
  if ((writes == _writes.end() ? 0 : writes->second) != ticket.writes) return;
  // Only callers choosing many kinds of top query fill it this far: start again.
  if (_entries.size() >= kMaxEntries && !_entries.contains(key)) _entries.clear();
  // Begun at 10.0 s with a 2 s lifetime and stored at 10.5 s, an answer expires at 12.0 s.
  _entries[key] = Entry{std::move(kept), ticket.began + _lifetime};
}

void TopQueryCache::AfterWrite(const std::string& collection) {
  if (_lifetime.count() <= 0) return;
  std::lock_guard lock(_mutex);
  ++_writes[collection];
  std::string prefix = collection + '\0';
  // The NUL ends the name, so a write to "ab" leaves the entries of "abc" alone. Matching keys
  // sort next to each other, so the loop can stop at the first mismatch.
  for (auto it = _entries.lower_bound(prefix); it != _entries.end() && it->first.starts_with(prefix);) {
    it = _entries.erase(it);
  }
}

}  // namespace zr::server
