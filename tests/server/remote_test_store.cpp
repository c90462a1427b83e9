/*
 * Turns each store call into a job that holds its own arguments, which a single worker thread runs
 * through one HttpClient. A job encodes the request, maps the reply to a status and posts the
 * completion to the main-thread queue, so completions do not run on the worker. Replies that do
 * not have the expected shape become Failed. Watches bypass the job queue: each owns a socket and
 * a thread, and decodes its events with the same SnapshotOf that reads use. Jobs capture `this`,
 * so the worker has to be joined before the store's members go away.
 */
#include "remote_test_store.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/store/store_names.h"
#include "platform/store/value_json.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;

// Parsing with exceptions turned off yields a discarded value for bad JSON. Arrays and bare values
// are refused too, because callers go on to use contains and value, which need an object.
std::optional<Json> Body(const HttpReply& reply) {
  Json json = Json::parse(reply.body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// The decoder takes text, so the parsed subtree is written out again for it.
std::optional<ValueMap> DocumentOf(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  return DecodeDocumentJson(json.dump());
}

// Only the server's own "not_found" answer means missing: a 404 from a wrong
// path, like any other failure, is Failed.
StoreStatus StatusOf(const HttpReply& reply) {
  // Either code is success whatever the body holds; the body is parsed only for the other codes.
  if (reply.status == 200 || reply.status == 201) return StoreStatus::Ok;
  std::optional<Json> body = Body(reply);
  if (reply.status == 404 && body && body->value("status", "") == "not_found") return StoreStatus::NotFound;
  return StoreStatus::Failed;
}

// Starts as Failed, so returning one that was not filled in reports a failure. The version stands
// beside the DocumentSnapshot for the transaction's preconditions.
struct Snapshot {
  StoreStatus status = StoreStatus::Failed;
  DocumentSnapshot snapshot;
  std::int64_t version = 0;
};

// A missing document is an "ok" answer with "exists" false. For example
// {"status":"ok","id":"A","exists":false,"version":4} gives NotFound with Id "A" and version 4, so
// a transaction can still name that version in a precondition.
Snapshot SnapshotOf(const Json& body) {
  Snapshot result;
  if (body.value("status", "") != "ok" || !body.contains("id") || !body["id"].is_string()) return result;
  result.snapshot.Id = body["id"].get<std::string>();
  result.version = body.value("version", std::int64_t{0});
  if (!body.value("exists", false)) {
    result.status = StoreStatus::NotFound;
    return result;
  }
  std::optional<ValueMap> data = body.contains("document") ? DocumentOf(body["document"]) : std::nullopt;
  // A fresh value drops the ID and version already filled in, so a document that does not decode
  // leaves nothing half-read.
  if (!data) return Snapshot{};
  result.status = StoreStatus::Ok;
  result.snapshot.Exists = true;
  result.snapshot.Data = std::move(*data);
  return result;
}

Snapshot Read(HttpClient& client, const std::string& authorization, const std::string& collection,
              const std::string& id) {
  HttpReply reply = client.Send("GET", DocumentTarget(collection, id), "", authorization);
  // A missing document comes back as a 200 with "exists" false, so any other code, 404 included,
  // is Failed here.
  std::optional<Json> body = reply.status == 200 ? Body(reply) : std::nullopt;
  Snapshot result = body ? SnapshotOf(*body) : Snapshot{};
  if (result.status == StoreStatus::Failed) result.snapshot = DocumentSnapshot{};
  return result;
}

// The encoded fields are parsed back so that they nest as an object in the request, not as a
// quoted string.
std::optional<Json> WriteJson(const DocumentWrite& write) {
  std::optional<std::string> fields = write.Json();
  if (!fields) return std::nullopt;
  return Json{{"kind", write.kind == DocumentWrite::Kind::Set ? "set" : "update"},
              {"collection", write.collection},
              {"id", write.id},
              {"fields", Json::parse(*fields)}};
}

// The commit body, or nullopt when a document cannot be encoded (refused here
// as the store would refuse it).
std::optional<std::string> CommitBody(const std::vector<DocumentWrite>& writes, const Json& preconditions) {
  Json list = Json::array();
  for (const DocumentWrite& write : writes) {
    std::optional<Json> json = WriteJson(write);
    if (!json) return std::nullopt;
    list.push_back(std::move(*json));
  }
  // Names go in as raw strings, and nlohmann::json checks their encoding only in dump, which
  // throws. The exception has to stop here: one that escaped the worker thread would end the whole
  // test process.
  try {
    return Json{{"writes", list}, {"preconditions", preconditions}}.dump();
  } catch (const Json::exception&) {
    return std::nullopt;  // a name that is not UTF-8
  }
}

Json QueryJson(const Query& query) {
  // Indexed by the enum's numeric value, so the order must match Query::Kind: a kind whose value
  // is 4 is sent as "top". Reordering the enum alone would send the wrong kind without an error.
  static const char* kKinds[] = {"all", "equals", "id", "at_least", "top", "contains"};
  Json json{{"kind", kKinds[static_cast<int>(query.kind)]},
            {"collection", query.collection},
            {"field", query.field},
            {"minimum", query.minimum},
            {"limit", query.limit}};
  std::optional<std::string> value = EncodeValueJson(query.value);
  // A value that cannot be encoded is sent as null; the query itself still goes out.
  json["value"] = value ? Json::parse(*value) : Json();
  return json;
}

Json CountJson(const CountQuery& query) {
  // Tied to the numeric order of CountQuery's kinds in the same way; a new kind needs its name
  // added at the matching position.
  static const char* kKinds[] = {"greater", "equal_before_id", "ahead", "all", "at_or_after", "longer_than"};
  // The time goes as a bare tick count, so its unit is that of the time point's own duration and
  // the server must read it in the same unit.
  return Json{{"kind", kKinds[static_cast<int>(query.kind)]},
              {"collection", query.collection},
              {"field", query.field},
              {"value", query.value},
              {"id", query.id},
              {"since", query.since.time_since_epoch().count()}};
}

std::optional<std::string> Dump(const Json& json) {
  try {
    return json.dump();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Preconditions are made from the reads alone, so a write to a document that was not read would go
// unguarded. With reads {A, B}, a write to A passes and one to C fails the plan. A plan with no
// writes passes.
bool WritesOnlyRead(const std::vector<DocumentWrite>& writes, const std::vector<DocumentRef>& reads) {
  return std::all_of(writes.begin(), writes.end(), [&](const DocumentWrite& write) {
    return std::any_of(reads.begin(), reads.end(), [&](const DocumentRef& read) {
      return read.collection == write.collection && read.id == write.id;
    });
  });
}

}  // namespace

// One listener: a thread that keeps a watch stream open, reconnecting when
// it drops, and posts each snapshot while the listener is active.
class RemoteTestStore::Watch {
 public:
  // The thread starts in the body, once every member is initialized, because Run uses them at
  // once.
  Watch(MainThreadQueue& queue, unsigned short port, std::string authorization, std::string collection, std::string id,
        DocumentListener listener)
      : _queue(queue),
        _port(port),
        _authorization(std::move(authorization)),
        _collection(std::move(collection)),
        _id(std::move(id)),
        _listener(std::move(listener)) {
    _thread = std::thread([this] { Run(); });
  }

  // The order matters. Clearing the flag ends the loops and mutes deliveries already posted;
  // taking the descriptor out of _fd makes this call its only closer; shutdown wakes a blocked
  // recv. The close waits for the join, since the number could otherwise be reused while the
  // thread still reads from it. A second call finds -1 and no joinable thread, and does nothing.
  void Stop() {
    *_active = false;
    int fd = _fd.exchange(-1);
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    if (fd >= 0) close(fd);
  }

 private:
  // The pause keeps a refused or dropped connection from spinning. A Stop that lands in it waits
  // out the rest, up to 100 ms.
  void Run() {
    while (*_active) {
      Stream();
      if (*_active) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  void Stream();
  void Exchange(int fd);
  void Deliver(const std::string& event, const std::string& data);

  MainThreadQueue& _queue;
  unsigned short _port;
  std::string _authorization;
  std::string _collection;
  std::string _id;
  DocumentListener _listener;
  // Shared with the posted deliveries, which may run after the Watch is gone.
  std::shared_ptr<std::atomic<bool>> _active = std::make_shared<std::atomic<bool>>(true);
  // Whoever swaps the descriptor out for -1 has to close it, so Stream and Stop never both do.
  std::atomic<int> _fd{-1};
  std::thread _thread;
};

void RemoteTestStore::Watch::Stream() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If socket failed, fd is -1 and connect fails as well, so both failures leave by this path and
  // Run tries again.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return;
  }
  // Published before the flag is tested. Stop clears the flag before it takes the descriptor, so
  // either Stop finds this socket and shuts it down, or the test below sees the cleared flag. The
  // reverse order could leave recv blocked and Stop waiting in join.
  _fd = fd;
  if (*_active) Exchange(fd);
  int mine = fd;
  // When Stop has already taken the descriptor, _fd holds -1, the exchange fails and the close is
  // left to Stop.
  if (_fd.compare_exchange_strong(mine, -1)) close(fd);
}

void RemoteTestStore::Watch::Exchange(int fd) {
  std::string request = "GET /v1/watch/" + Escape(_collection) + "/" + Escape(_id) +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + _authorization + "\r\n\r\n";
  // MSG_NOSIGNAL turns a write to a closed connection into an error; the default SIGPIPE would end
  // the test process.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) return;
  std::string buffer;
  bool headerDone = false;
  char chunk[4096];
  while (*_active) {
    // Zero means the server closed the stream or Stop shut it down, and a negative result is an
    // error; both end the exchange.
    ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(got));
    if (!headerDone) {
      std::size_t end = buffer.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      // The first 12 characters cover the protocol and the code. A refusal delivers nothing to the
      // listener; Run just connects again.
      if (buffer.compare(0, 12, "HTTP/1.1 200") != 0) break;
      headerDone = true;
      buffer.erase(0, end + 4);
    }
    std::size_t end;
    // An event ends at a blank line, and one recv may bring part of an event or several. "event:
    // snapshot\ndata: {}\n\n" delivers "snapshot" with "{}", while an unfinished tail stays in the
    // buffer for the next recv. A block without an event line is skipped, and of several data
    // lines the last one counts.
    while ((end = buffer.find("\n\n")) != std::string::npos) {
      std::string block = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      std::string event, data;
      std::size_t at = 0;
      while (at < block.size()) {
        std::size_t next = block.find('\n', at);
        std::string line = block.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (line.starts_with("event: ")) event = line.substr(7);
        if (line.starts_with("data: ")) data = line.substr(6);
        at = next == std::string::npos ? block.size() : next + 1;
      }
      if (!event.empty()) Deliver(event, data);
    }
  }
}

// An event of another name, or data that does not parse, still reaches the listener, as Failed
// with an empty snapshot.
void RemoteTestStore::Watch::Deliver(const std::string& event, const std::string& data) {
  Snapshot snapshot;
  if (event == "snapshot") {
    Json body = Json::parse(data, nullptr, false);
    if (!body.is_discarded()) snapshot = SnapshotOf(body);
  }
  // Captures copies and not `this`, so it can outlive the Watch. The flag is tested when the queue
  // runs it, which drops a snapshot posted before Stop but not yet handled.
  _queue.Post([active = _active, listener = _listener, snapshot = std::move(snapshot)] {
    if (*active) listener(snapshot.status, snapshot.snapshot);
  });
}

RemoteTestStore::RemoteTestStore(MainThreadQueue& queue, unsigned short port, std::string authorization)
    : _queue(queue), _port(port), _authorization(std::move(authorization)) {
  _thread = std::thread([this] { Loop(); });
}

RemoteTestStore::~RemoteTestStore() {
  {
    // Set under the mutex, so the worker cannot test its condition, miss this change and then
    // sleep through the notification.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

void RemoteTestStore::Enqueue(Job job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void RemoteTestStore::Loop() {
  HttpClient client(_port);
  while (true) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      // An empty queue after the wait means stopping. Jobs still queued at that point run first,
      // so the destructor waits for all their requests.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    // Runs with the mutex released, so other threads can queue calls during a slow request.
    job(client);
  }
}

void RemoteTestStore::Get(const std::string& collection, const std::string& id, GetCompletion done) {
  Enqueue([this, collection, id, done = std::move(done)](HttpClient& client) {
    Snapshot read = Read(client, _authorization, collection, id);
    _queue.Post([done, read] { done(read.status, read.snapshot); });
  });
}

void RemoteTestStore::Set(const std::string& collection, const std::string& id, ValueMap document,
                          WriteCompletion done) {
  WriteOne("PUT", collection, id, std::move(document), std::move(done));
}

void RemoteTestStore::Update(const std::string& collection, const std::string& id, FieldUpdates fields,
                             WriteCompletion done) {
  WriteOne("PATCH", collection, id, std::move(fields), std::move(done));
}

// One document goes as the body itself, so it may use the whole body limit.
void RemoteTestStore::WriteOne(const char* method, const std::string& collection, const std::string& id,
                               ValueMap fields, WriteCompletion done) {
  // The method is captured as a bare pointer, so callers must pass a string that outlives the job,
  // such as a literal.
  Enqueue([this, method, collection, id, fields = std::move(fields), done = std::move(done)](HttpClient& client) {
    std::optional<std::string> body = EncodeDocumentJson(fields);
    StoreStatus status = StoreStatus::Failed;
    if (body) status = StatusOf(client.Send(method, DocumentTarget(collection, id), *body, _authorization));
    if (done) _queue.Post([done, status] { done(status); });
  });
}

void RemoteTestStore::Commit(WriteBatch batch, WriteCompletion done) {
  Enqueue([this, batch = std::move(batch), done = std::move(done)](HttpClient& client) {
    // Local accounts stay off the server; their IDs are still checked.
    const bool localAccountsValid = std::all_of(batch.LocalAccounts().begin(), batch.LocalAccounts().end(),
                                                [](const std::string& id) { return IsValidDocumentId(id); });
    // One invalid local ID fails the whole batch before anything is sent. The precondition list is
    // empty; only transactions fill it.
    std::optional<std::string> body =
        localAccountsValid ? CommitBody(batch.Writes(), Json::array()) : std::nullopt;
    StoreStatus status = StoreStatus::Failed;
    if (body) status = StatusOf(client.Send("POST", "/v1/commit", *body, _authorization));
    if (done) _queue.Post([done, status] { done(status); });
  });
}

void RemoteTestStore::ListLocalAccounts(LocalAccountsCompletion done) {
  // Needs no request, but goes through the worker so that its answer keeps its place among earlier
  // calls.
  Enqueue([this, done = std::move(done)](HttpClient&) { _queue.Post([done] { done(StoreStatus::Ok, {}); }); });
}

void RemoteTestStore::RunQuery(Query query, QueryCompletion done) {
  Enqueue([this, query = std::move(query), done = std::move(done)](HttpClient& client) {
    std::optional<std::string> request = Dump(QueryJson(query));
    HttpReply reply;
    if (request) reply = client.Send("POST", "/v1/query", *request, _authorization);
    std::optional<Json> body = reply.status == 200 ? Body(reply) : std::nullopt;
    QuerySnapshot result;
    StoreStatus status = body && body->contains("documents") ? StoreStatus::Ok : StoreStatus::Failed;
    // The range is chosen once, before the first pass, so setting Failed inside the loop does not
    // cut it short. One bad document fails the query: with three rows and the second undecodable,
    // the other two are collected and then discarded below.
    for (const Json& item : status == StoreStatus::Ok ? (*body)["documents"] : Json::array()) {
      std::optional<ValueMap> data = item.contains("document") ? DocumentOf(item["document"]) : std::nullopt;
      if (!data)
        status = StoreStatus::Failed;
      else
        result.Documents.push_back({item.value("id", ""), true, std::move(*data)});
    }
    if (status != StoreStatus::Ok) result = QuerySnapshot{};
    _queue.Post([done, status, result = std::move(result)] { done(status, result); });
  });
}

void RemoteTestStore::Count(CountQuery query, CountCompletion done) {
  Enqueue([this, query = std::move(query), done = std::move(done)](HttpClient& client) {
    std::optional<std::string> request = Dump(CountJson(query));
    HttpReply reply;
    if (request) reply = client.Send("POST", "/v1/count", *request, _authorization);
    std::optional<Json> body = reply.status == 200 ? Body(reply) : std::nullopt;
    // A count written as 3.0 is refused, because JSON numbers with a fraction part are not
    // integers here.
    bool ok = body && body->contains("count") && (*body)["count"].is_number_integer();
    StoreStatus status = ok ? StoreStatus::Ok : StoreStatus::Failed;
    std::int64_t count = ok ? (*body)["count"].get<std::int64_t>() : 0;
    _queue.Post([done, status, count] { done(status, count); });
  });
}

void RemoteTestStore::RunTransaction(std::vector<DocumentRef> reads, TransactionFunction function,
                                     TransactionCompletion done) {
  Enqueue([this, reads = std::move(reads), function = std::move(function), done = std::move(done)](HttpClient& client) {
    TransactionOutcome outcome = TransactionOutcome::Failed;
    // Only a 409 leads to another attempt, with fresh reads and versions. The outcome is still
    // Failed when the attempts run out. The function may therefore run several times, on the
    // worker thread, and must not rely on being called once.
    for (int attempt = 0; attempt < kMaxTransactionAttempts; ++attempt) {
      std::vector<DocumentSnapshot> snapshots;
      Json preconditions = Json::array();
      // A transaction without reads fails before its function is called. A missing document counts
      // as read; only Failed spoils the attempt.
      bool readOk = !reads.empty();
      for (const DocumentRef& ref : reads) {
        Snapshot read = Read(client, _authorization, ref.collection, ref.id);
        readOk = readOk && read.status != StoreStatus::Failed;
        preconditions.push_back({{"collection", ref.collection}, {"id", ref.id}, {"version", read.version}});
        snapshots.push_back(std::move(read.snapshot));
      }
      if (!readOk) break;
      TransactionPlan plan = function(snapshots);
      if (plan.Aborted()) outcome = TransactionOutcome::Aborted;
      // An aborted plan has its outcome already; a plan that writes outside its reads leaves here
      // as Failed, with nothing sent.
      if (plan.Aborted() || !WritesOnlyRead(plan.Writes(), reads)) break;
      std::optional<std::string> body = CommitBody(plan.Writes(), preconditions);
      HttpReply reply;
      if (body) reply = client.Send("POST", "/v1/commit", *body, _authorization);
      if (reply.status == 409) continue;
      StoreStatus status = StatusOf(reply);
      outcome = status == StoreStatus::Ok         ? TransactionOutcome::Committed
                : status == StoreStatus::NotFound ? TransactionOutcome::NotFound
                                                  : TransactionOutcome::Failed;
      break;
    }
    if (done) _queue.Post([done, outcome] { done(outcome); });
  });
}

ListenerHandle RemoteTestStore::Listen(const std::string& collection, const std::string& id,
                                       DocumentListener listener) {
  // The handle's callback shares ownership and keeps the Watch alive. Stop has to run before the
  // last reference goes, since destroying a thread that is still joinable ends the process.
  auto watch = std::make_shared<Watch>(_queue, _port, _authorization, collection, id, std::move(listener));
  return ListenerHandle([watch] { watch->Stop(); });
}

}  // namespace zr::server_test
