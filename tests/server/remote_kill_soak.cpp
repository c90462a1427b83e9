/*
 * Runs repeated crash cycles on one database and one device file and counts what went wrong. In
 * each cycle a forked child writes through its own store and reports acknowledged writes over a
 * pipe; the parent collects them, kills the child and sometimes the server, then reopens the same
 * device file, sends its queue and compares the database with the reports. The order is essential:
 * the child must be gone before the file is reopened, and the queue must be sent before the check.
 * IDs contain the cycle number, so cycles do not disturb each other's counts.
 */
#include "remote_kill_soak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "platform/store/remote/remote_document_store.h"
#include "server_harness.h"
#include "wait_for.h"

namespace zr::server_test {
namespace {

constexpr const char* kAdmin = "Admin test-admin-key";
constexpr int kInFlight = 8;  // writes the child keeps asked for at once

// ItemId(3, 12) is "c3n12". The 'n' ends the cycle number, so a search for "c1n" does not also
// find the items of cycle 11.
std::string ItemId(int cycle, int n) { return "c" + std::to_string(cycle) + "n" + std::to_string(n); }
std::string CounterId(int cycle) { return "c" + std::to_string(cycle); }

// The child: writes until killed, one line per acknowledged write on `out`
// ("I<n>" for a new document, "C<n>" for the counter update to n).
[[noreturn]] void WriteUntilKilled(unsigned short port, const CacheFile& cache, int cycle, int out) {
  // Queue and store are made after the fork, so the child shares no open store with the parent.
  MainThreadQueue queue;
  std::unique_ptr<RemoteDocumentStore> store = RemoteDocumentStore::Open(queue, TestRemoteOptions(port, kAdmin, cache));
  // _exit skips destructors and exit handlers, which would otherwise run on the child's copy of
  // the parent's server and database objects.
  if (store == nullptr) _exit(3);
  int outstanding = 0;
  auto report = [&](std::string line) {
    // The line is copied into the callback because `report` has returned by the time it runs.
    return [&, line = line + '\n'](StoreStatus status) {
      // Failed writes are counted off too, or enough of them would hold the loop below at its
      // limit for good.
      --outstanding;
      // A kill between the acknowledgement and this write loses the line, so the parent expects
      // less than was stored, not more.
      if (status == StoreStatus::Ok) (void)!write(out, line.data(), line.size());
    };
  };
  ++outstanding;
  // Creating the counter with N = 0 makes version 1, and each update adds one. Check relies on
  // this: N = n belongs with version n + 1.
  store->Set("SoakCounters", CounterId(cycle), {{"N", 0}}, report("C0"));
  for (int n = 1;; ++n) {
    // The test comes before a pair is added, so the count can pass the limit by one: 7 outstanding
    // lets two more in and makes 9. Draining runs the callbacks that bring it down.
    while (outstanding >= kInFlight) {
      queue.Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    outstanding += 2;
    store->Set("SoakItems", ItemId(cycle, n), {{"n", n}}, report("I" + std::to_string(n)));
    store->Update("SoakCounters", CounterId(cycle), {{"N", n}}, report("C" + std::to_string(n)));
    queue.Drain();
  }
}

struct Acknowledged {
  std::set<int> items;
  // -1 means no acknowledgement at all, since 0 is the counter's creation.
  int counter = -1;
};

// Moves what the pipe holds into `buffer` and takes out the complete lines. A line cut off at the
// end stays in `buffer` for the next call. The descriptor must be non-blocking, because the loop
// ends when a read finds nothing.
void ReadLines(int fd, std::string& buffer, Acknowledged& seen) {
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<std::size_t>(got));
  std::size_t end;
  while ((end = buffer.find('\n')) != std::string::npos) {
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    // "C12" gives 12; the first letter then says which kind of write it was.
    int n = std::stoi(line.substr(1));
    if (line[0] == 'I') seen.items.insert(n);
    if (line[0] == 'C') seen.counter = std::max(seen.counter, n);
  }
}

// Reads acknowledgements for `span`, or until the child ends.
void Collect(int fd, std::chrono::milliseconds span, std::string& buffer, Acknowledged& seen) {
  auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    pollfd descriptor{fd, POLLIN, 0};
    // Waits at most 2 ms for data, so the end time is checked often. The result is not needed, as
    // ReadLines copes with an empty pipe.
    poll(&descriptor, 1, 2);
    ReadLines(fd, buffer, seen);
  }
}

class Soak {
 public:
  Soak(unsigned seed) : _random(seed) {
    _server = std::make_unique<ServerProcess>(Options({}));
    // The port is remembered so that a restarted server can be reached where the first one was.
    _port = _server->Port();
  }

  bool Ready() const { return _server->Running(); }

  void Cycle(int cycle, RemoteSoakFigures& figures) {
    int fds[2];
    if (pipe(fds) != 0) {
      ++figures.harnessErrors;
      return;
    }
    // Without this, ReadLines would block while the child is alive but silent, and the kill would
    // come late.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      // Does not return, so the child cannot run on into the parent's half of the cycle.
      WriteUntilKilled(_port, _cache, cycle, fds[1]);
    }
    close(fds[1]);
    Acknowledged seen;
    std::string buffer;
    std::uniform_int_distribution<int> span(1, 60);
    // One of the four values 0 to 3, so the server is killed in about a quarter of the cycles.
    bool killServer = std::uniform_int_distribution<int>(0, 3)(_random) == 0;
    Collect(fds[0], std::chrono::milliseconds(span(_random)), buffer, seen);
    if (killServer) {
      _server->Kill(SIGKILL);
      _server->WaitExit(std::chrono::seconds(5));
      ++figures.serverKills;
      // The child goes on writing without a server, so this span also collects writes that were
      // acknowledged from the device alone.
      Collect(fds[0], std::chrono::milliseconds(span(_random)), buffer, seen);
    }
    kill(child, SIGKILL);
    // Waiting makes sure the child no longer uses the device file. It also means no further line
    // can arrive, so the read below gets the last ones.
    waitpid(child, nullptr, 0);
    ReadLines(fds[0], buffer, seen);
    close(fds[0]);
    // Also starts the server again if it ended for another reason. The same port is used as
    // before.
    if (!_server->Running()) _server = std::make_unique<ServerProcess>(Options({"--port", std::to_string(_port)}));
    if (!_server->Running()) {
      ++figures.harnessErrors;
      return;
    }
    // The check runs even when the queue did not empty, so writes still waiting on the device are
    // then counted as missing too.
    if (!SendQueue()) ++figures.unsent;
    Check(cycle, seen, figures);
  }

 private:
  ServerOptions Options(std::vector<std::string> extra) const {
    return OptionsFor(_database, ServerFields::GameAndTest, std::move(extra));
  }

  // As the next start of the game on this device would: open the file, send
  // the queue. The store is closed again before the next fork.
  bool SendQueue() {
    MainThreadQueue queue;
    std::unique_ptr<RemoteDocumentStore> store =
        RemoteDocumentStore::Open(queue, TestRemoteOptions(_port, kAdmin, _cache));
    if (store == nullptr) return false;
    // Asks again until a send leaves 0 writes, for up to 20 seconds. An attempt without an answer
    // leaves `left` empty, which is not equal to 0 and leads to another try.
    return WaitFor(
        queue,
        [&] {
          std::optional<std::size_t> left;
          store->SendQueuedNow([&](std::size_t count) { left = count; });
          WaitFor(queue, [&] { return left.has_value(); });
          return left == 0u;
        },
        std::chrono::seconds(20));
  }

  // Reads the database directly rather than through a store, so a device's local copy cannot hide
  // a lost write.
  void Check(int cycle, const Acknowledged& seen, RemoteSoakFigures& figures) {
    PgDirect direct(_database.Conninfo());
    std::map<int, int> versions;  // item n -> version
    // For cycle 3, "c3n0" loses its last character and becomes "c3n", the start of all its item
    // IDs.
    std::string prefix = ItemId(cycle, 0);
    prefix.pop_back();
    for (const std::string& row : direct.Column(
             "SELECT convert_from(id, 'UTF8') || ' ' || version FROM documents WHERE collection = 'SoakItems' AND "
             "convert_from(id, 'UTF8') LIKE '" +
             prefix + "%'")) {
      std::istringstream fields(row);
      std::string id;
      int version = 0;
      fields >> id >> version;
      // A row such as "c3n12 1" is stored as item 12 at version 1.
      versions[std::stoi(id.substr(prefix.size()))] = version;
    }
    // A highest counter report of 4 stands for five writes, C0 to C4.
    figures.acknowledged += static_cast<int>(seen.items.size()) + (seen.counter >= 0 ? seen.counter + 1 : 0);
    for (int n : seen.items) figures.missing += versions.contains(n) ? 0 : 1;
    // Looks at every item that arrived, acknowledged or not: a second application would have
    // raised its version above 1.
    for (const auto& [n, version] : versions) figures.duplicated += version == 1 ? 0 : 1;
    std::string counter = direct.Scalar(
        "SELECT (data->>'N') || ' ' || version FROM documents WHERE collection = 'SoakCounters' AND id = '\\x" +
        Hex(CounterId(cycle)) + "'");
    if (counter == "<none>") {
      figures.missing += seen.counter >= 0 ? seen.counter + 1 : 0;
      return;
    }
    std::istringstream fields(counter);
    int n = 0, version = 0;
    fields >> n >> version;
    // Each update overwrites N, so only the last value can be compared: N = 7 after an
    // acknowledged 9 counts as 2 missing. A larger N is fine, since the kill can come before the
    // report.
    if (n < seen.counter) figures.missing += seen.counter - n;
    // With N = 5 the version must be 6: one creation and five updates. This adds one per counter,
    // however far the version is off.
    if (version != n + 1) ++figures.duplicated;
  }

  // Two digits per byte for a Postgres bytea literal: "c3" becomes "6333". The loop variable is
  // unsigned so that a byte above 127 cannot give a negative index.
  static std::string Hex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) hex += {kDigits[c >> 4], kDigits[c & 0xF]};
    return hex;
  }

  std::mt19937 _random;
  // Declared before the server so that it outlives it on destruction.
  TestDatabase _database;
  // One device file for all cycles, so each child opens what the earlier ones left behind.
  CacheFile _cache;
  std::unique_ptr<ServerProcess> _server;
  unsigned short _port = 0;
};

}  // namespace

// The seed fixes the chosen time spans and server kills, but not how many writes fit into them, so
// figures can differ between runs with the same seed. If the first server does not start, the
// result has one harness error and no cycles.
RemoteSoakFigures RunRemoteKillSoak(int cycles, unsigned seed, std::ostream* progress) {
  RemoteSoakFigures figures;
  auto started = std::chrono::steady_clock::now();
  Soak soak(seed);
  if (!soak.Ready()) {
    ++figures.harnessErrors;
    return figures;
  }
  for (int cycle = 0; cycle < cycles; ++cycle) {
    soak.Cycle(cycle, figures);
    // Counts cycles that ended early with a harness error as well, so this figure alone does not
    // show that they were checked.
    ++figures.cycles;
    if (progress != nullptr && (cycle + 1) % 100 == 0) {
      *progress << "  " << cycle + 1 << " cycles, " << figures.acknowledged << " acknowledged writes, "
                << figures.missing << " missing, " << figures.duplicated << " duplicated" << std::endl;
    }
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return figures;
}

}  // namespace zr::server_test
