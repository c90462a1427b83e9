#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/document_store.h"
#include "platform/store/remote/http_client.h"

namespace zr::remote_wire {

// The store server's JSON, both ways.

// Only the server's own "not_found" answer means missing: a 404 from a wrong
// path, like any other failure, is Failed.
StoreStatus StatusOf(const HttpReply& reply);
// No answer, or the server saying its database cannot be reached: the store
// is offline, as opposed to a request the server refused or failed.
bool Unreachable(const HttpReply& reply);

// A document read with its version (0 while it does not exist).
struct VersionedSnapshot {
  StoreStatus status = StoreStatus::Failed;
  DocumentSnapshot snapshot;
  std::int64_t version = 0;
};
// A snapshot answer ({"status","exists","id","version","document"}), as GET
// documents and the watch stream send it.
VersionedSnapshot SnapshotOf(const std::string& body);
// The versions a successful commit left, in write order; nullopt when unreadable.
std::optional<std::vector<std::int64_t>> CommitVersions(const std::string& body);

struct VersionedRef {
  std::string collection;
  std::string id;
  std::int64_t version = 0;
};
// The writes as the commit body lists them (records encoded); nullopt when a
// document cannot be stored.
std::optional<std::string> WritesJson(const std::vector<DocumentWrite>& writes);
// Back from that text, each write's fields decoded.
std::optional<std::vector<DocumentWrite>> WritesFrom(const std::string& json);
std::optional<std::string> CommitBody(const std::string& writesJson, const std::vector<VersionedRef>& preconditions);

std::optional<std::string> QueryBody(const Query& query);
std::optional<std::string> CountBody(const CountQuery& query);
// The documents of a query answer; nullopt when it cannot be read.
std::optional<QuerySnapshot> QueryResultOf(const std::string& body);
std::optional<std::int64_t> CountOf(const std::string& body);
// {"outcome":"appended"|"already_there"}: true when appended.
std::optional<bool> AppendedOf(const std::string& body);

}  // namespace zr::remote_wire
