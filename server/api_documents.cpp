/*
 * Serves single documents, batches of writes and friend requests over HTTP. A handler parses its
 * input, asks AccessPolicy whether the caller may proceed, calls the reader or the writer and
 * turns the resulting status into JSON. Ordinary writes are checked twice: MayWrite before the
 * writer is called, and CallerWriteRules during the commit, where the stored document can be
 * compared. Reads are checked by MayRead and then trimmed by ViewJson.
 */
#include <simdjson.h>

#include "platform/store/document_json_reader.h"
#include "platform/store/value_json.h"
#include "server/access_policy.h"
#include "server/api_handlers.h"
#include "server/api_json.h"

namespace zr::server {
namespace {

// Both helpers index the path without a bounds check, so they suit only routes with a collection
// and an ID after the first segment. AppendFriend's path[1] is a player's ID instead.
const std::string& Collection(const ApiCall& call) { return call.request.path[1]; }
const std::string& Id(const ApiCall& call) { return call.request.path[2]; }

ApiResponse Committed(const CommitResult& result) {
  if (result.status != DbStatus::Ok) return StatusError(result.status);
  nlohmann::json versions = result.versions;
  return Json(200, "{\"status\":\"ok\",\"versions\":" + versions.dump() + "}");
}

ApiResponse WriteOne(const ApiCall& call, DocumentWrite write) {
  // Refusing here spares the database a write that is bound to fail. It does not replace the rules
  // passed to Commit, which also guard "Auth" when a whole account is set.
  if (!AccessPolicy::MayWrite(call.caller, write)) return StatusError(DbStatus::Forbidden);
  return Committed(call.services.writer.Commit(call.connection, {std::move(write)}, {}, CallerWriteRules(call.caller)));
}

namespace dom = simdjson::dom;

std::optional<DocumentWrite> WriteFrom(const dom::element& item) {
  dom::object write;
  std::string_view kind, collection, id;
  dom::object fields;
  // Each get() returns an error code that is non-zero on failure, so the chain stops at the first
  // missing or mistyped member. The string views are filled only once the whole chain has passed.
  if (item.get_object().get(write) || write["kind"].get_string().get(kind) ||
      write["collection"].get_string().get(collection) || write["id"].get_string().get(id) ||
      write["fields"].get_object().get(fields) || (kind != "set" && kind != "update")) {
    return std::nullopt;
  }
  ValueMap document;
  if (!DocumentJsonReader::Read(fields, document)) return std::nullopt;
  // The views point into the parser's memory, which the next parse on this thread reuses, so the
  // write takes its own copies.
  return DocumentWrite{kind == "set" ? DocumentWrite::Kind::Set : DocumentWrite::Kind::Update, std::string(collection),
                       std::string(id), std::move(document)};
}

std::optional<Precondition> PreconditionFrom(const dom::element& item) {
  dom::object precondition;
  std::string_view collection, id;
  std::int64_t version = 0;
  // The version must be a JSON integer: 3 is accepted, while "3" and 3.0 are refused.
  if (item.get_object().get(precondition) || precondition["collection"].get_string().get(collection) ||
      precondition["id"].get_string().get(id) || precondition["version"].get_int64().get(version)) {
    return std::nullopt;
  }
  return Precondition{std::string(collection), std::string(id), version};
}

}  // namespace

// A document the caller sees whole goes out as stored when the stored text is
// already the wire form.
ApiResponse GetDocument(const ApiCall& call) {
  // Permission is settled before the read, so a forbidden ID gets the same answer whether or not
  // the document exists.
  if (!AccessPolicy::MayRead(call.caller, Collection(call), Id(call))) return StatusError(DbStatus::Forbidden);
  DocumentRead read =
      call.services.reads.Read(call.connection, Collection(call), Id(call), false, DocumentForm::WireText);
  return DocumentAnswer(call.caller, Collection(call), read);
}

ApiResponse DocumentAnswer(const Caller& caller, const std::string& collection, const DocumentRead& read) {
  const std::string& id = read.document.id;
  // A missing document is a normal answer, not an error: status 200 with version 0 and no data.
  if (read.status == DbStatus::NotFound) return Json(200, SnapshotJson(id, 0, nullptr));
  if (read.status != DbStatus::Ok) return StatusError(read.status);
  std::optional<std::string> view = AccessPolicy::ViewJson(caller, collection, read.document);
  if (!view) return StatusError(DbStatus::Forbidden);
  return Json(200, SnapshotJson(id, read.document.version, *view));
}

ApiResponse PutDocument(const ApiCall& call) {
  std::optional<ValueMap> document = DecodeDocumentJson(call.request.body);
  if (!document) return Error(400, "invalid", "the body is not a document: bad JSON or UTF-8, or nested too deep");
  // Set carries the whole document, where PatchDocument's Update carries only the fields to
  // change. WriteOne treats both alike from here on.
  return WriteOne(call, {DocumentWrite::Kind::Set, Collection(call), Id(call), std::move(*document)});
}

ApiResponse PatchDocument(const ApiCall& call) {
  std::optional<ValueMap> fields = DecodeDocumentJson(call.request.body);
  if (!fields) return Error(400, "invalid", "the body is not a map of fields: bad JSON or UTF-8, or nested too deep");
  return WriteOne(call, {DocumentWrite::Kind::Update, Collection(call), Id(call), std::move(*fields)});
}

// {"writes":[{"kind":"set"|"update","collection","id","fields"}],
//  "preconditions":[{"collection","id","version"}]}: all or nothing. Parsed
// with simdjson, straight into values: a write-back carries a whole record.
ApiResponse CommitWrites(const ApiCall& call) {
  // One parser per thread keeps its buffers between requests. `body`, `items` and their elements
  // point into it, so nothing in this function may parse again while they are in use.
  thread_local dom::parser parser;
  const std::string& text = call.request.body;
  dom::object body;
  dom::array items;
  // The depth is measured on the raw text before parsing. The limit is the document's own depth
  // plus the levels the envelope wraps around it, so a document nested as deep as allowed still
  // fits in a batch.
  if (JsonNesting(text, kMaxDocumentDepth + kEnvelopeDepth + 1) > kMaxDocumentDepth + kEnvelopeDepth + 1 ||
      parser.parse(text.data(), text.size()).get_object().get(body) || body["writes"].get_array().get(items)) {
    return Error(400, "invalid", "expected {\"writes\": [...]} in UTF-8 JSON");
  }
  std::vector<DocumentWrite> writes;
  for (dom::element item : items) {
    std::optional<DocumentWrite> write = WriteFrom(item);
    if (!write) return Error(400, "invalid", "a write needs kind, collection, id and fields");
    // One forbidden write refuses the whole batch. Nothing has reached the writer yet, so there is
    // nothing to undo.
    if (!AccessPolicy::MayWrite(call.caller, *write)) return StatusError(DbStatus::Forbidden);
    writes.push_back(std::move(*write));
  }
  std::vector<Precondition> preconditions;
  dom::element listed;
  // Leaving "preconditions" out is fine and gives an empty list. When the member is present it
  // must be an array, so an explicit null gets a 400.
  if (body["preconditions"].get(listed) == simdjson::SUCCESS) {
    dom::array list;
    if (listed.get_array().get(list)) return Error(400, "invalid", "preconditions must be an array");
    for (dom::element item : list) {
      std::optional<Precondition> precondition = PreconditionFrom(item);
      if (!precondition) return Error(400, "invalid", "a precondition needs collection, id and version");
      // Whether a precondition holds tells the caller if a document exists and at which version,
      // so it needs the same permission as reading it.
      if (!AccessPolicy::MayRead(call.caller, precondition->collection, precondition->id)) {
        return StatusError(DbStatus::Forbidden);
      }
      preconditions.push_back(std::move(*precondition));
    }
  }
  return Committed(
      call.services.writer.Commit(call.connection, writes, std::move(preconditions), CallerWriteRules(call.caller)));
}

// The caller's own entry, with its display name as its account document holds
// it, joins another player's friends list.
ApiResponse AppendFriend(const ApiCall& call) {
  const std::string& owner = call.request.path[1];
  if (call.caller.kind != Caller::Kind::Player) return StatusError(DbStatus::Forbidden);
  // Checked before any database work. The path names the list's owner, and the new entry is the
  // caller.
  if (owner == call.caller.accountId) return Error(400, "invalid", "a player cannot befriend itself");
  // The name is read from the caller's stored account and not from the request, so a player cannot
  // enter another's list under a name its account does not hold.
  DocumentRead account = call.services.reads.Read(call.connection, "AccountInfo", call.caller.accountId);
  if (account.status == DbStatus::NotFound) return Error(409, "no_account", "the caller has no account document");
  if (account.status != DbStatus::Ok) return StatusError(account.status);
  // An account without a "DisplayName" still joins the list, under an empty name.
  Value name = account.document.data.contains("DisplayName") ? account.document.data.at("DisplayName") : Value("");
  ValueMap entry{{"AccountID", call.caller.accountId}, {"DisplayName", name}};
  bool appended = false;
  // This goes through a writer method of its own, because MayWrite would refuse a player's write
  // to a list that belongs to someone else. The entry is built entirely on the server.
  DbStatus status = call.services.writer.AppendFriend(call.connection, owner, entry, &appended);
  if (status != DbStatus::Ok) return StatusError(status);
  // Both outcomes are a 200, so a repeated request is harmless to the client, which can tell the
  // cases apart by "appended" and "already_there".
  return Json(200,
              std::string("{\"status\":\"ok\",\"outcome\":\"") + (appended ? "appended" : "already_there") + "\"}");
}

}  // namespace zr::server
