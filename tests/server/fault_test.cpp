// Faults under load, each on a cluster of its own: a server process killed
// with SIGKILL, and PostgreSQL stopped at once (as a crash) and started again.
// Afterwards every write the server acknowledged is in the table, and the
// kept rank counts equal a recount of the rows.
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

constexpr const char* kAdmin = "Admin test-admin-key";
constexpr const char* kBoard = "EasyDailyLeaderboard";

// A PostgreSQL cluster for one test, so it can be stopped without touching
// the cluster the other tests share.
class PrivateCluster {
 public:
  // The process id and a counter shared by all clusters keep folders apart, between test processes
  // running at once and within one. A failed start is recorded as a test failure, but the
  // constructor still finishes and the test goes on.
  PrivateCluster() {
    static std::atomic<int> counter{0};
    _folder = (std::filesystem::temp_directory_path() /
               ("zr_pg_fault_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
                  .string();
    EXPECT_TRUE(Script("start"));
  }
  ~PrivateCluster() { Script("stop"); }

  // A host that begins with a slash makes libpq connect through the Unix socket in that folder, so
  // no port is needed. The timeout ends a connection attempt after 3 seconds instead of letting it
  // hang.
  std::string Conninfo(const std::string& database) const {
    return "host=" + _folder + "/data user=postgres dbname=" + database + " connect_timeout=3";
  }
  bool Halt() { return Script("halt"); }
  bool Resume() { return Script("resume"); }

 private:
  // Blocks until the script ends, and is true only when it exits with 0. Only standard output is
  // dropped, so its errors still show in the test log.
  bool Script(const char* command) {
    std::string line = std::string("bash ") + ZR_PG_CLUSTER_SCRIPT + " " + command + " " + _folder + " >/dev/null";
    return std::system(line.c_str()) == 0;
  }
  std::string _folder;
};

// What the clients learnt of each row: the last value acknowledged, and the
// values sent after it whose answer never came (they may or may not be in).
struct RowLedger {
  // Empty until a first write of the row is answered with 200.
  std::optional<int> acknowledged;
  std::set<int> unknown;
};

class Load {
 public:
  explicit Load(std::vector<unsigned short> ports) : _ports(std::move(ports)) {}

  // Threads write their own rows with rising values until `stop`.
  void Run(int threads, const std::atomic<bool>& stop) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back([this, t, &stop] { Work(t, stop); });
    for (std::thread& worker : workers) worker.join();
  }

  std::map<std::string, RowLedger> Ledger() const { return _ledger; }
  int Acknowledged() const { return _acknowledged; }
  int Unavailable() const { return _unavailable; }

 private:
  // Row ids carry the thread number, so each row has one writer, which sends its next value only
  // after the last request ended. That order is what lets the ledger say which values may be
  // stored.
  void Work(int thread, const std::atomic<bool>& stop) {
    std::size_t server = static_cast<std::size_t>(thread) % _ports.size();
    auto client = std::make_unique<HttpClient>(_ports[server], std::chrono::seconds(3));
    for (int value = 1; !stop && value < 100000; ++value) {
      // Sixteen rows per thread, rewritten in turn: thread 3 writes T3R1 with values 1, 17, 33 and
      // so on.
      std::string id = "T" + std::to_string(thread) + "R" + std::to_string(value % 16);
      // Seq is unique within a row and identifies the write that was stored. BestStreak wraps at
      // 50, so rewriting a row moves it between rank counts: T3R1 goes 1, 17, 33, 49, then 15 for
      // value 65.
      std::string body = nlohmann::json{{"DisplayName", id}, {"BestStreak", value % 50}, {"Seq", value}}.dump();
      HttpReply reply = client->Send("PUT", DocumentTarget(kBoard, id), body, kAdmin);
      // Taken only after the answer is in, so the requests of different threads overlap.
      std::lock_guard lock(_mutex);
      RowLedger& row = _ledger[id];
      if (reply.status == 200) {
        row.acknowledged = value;
        // A later acknowledged write replaces the row, so earlier unanswered values are no longer
        // accepted as its final state.
        row.unknown.clear();
        ++_acknowledged;
        continue;
      }
      // Any status but 200 leaves the write open, 503 included: it may have been committed before
      // the answer was lost.
      row.unknown.insert(value);
      if (reply.status == 503) ++_unavailable;
      // Another server may still be there.
      server = (server + 1) % _ports.size();
      // With a single server the index stays 0, as (0 + 1) % 1, and the thread retries that server
      // with a new client.
      client = std::make_unique<HttpClient>(_ports[server], std::chrono::seconds(3));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::vector<unsigned short> _ports;
  std::mutex _mutex;
  std::map<std::string, RowLedger> _ledger;
  int _acknowledged = 0;
  int _unavailable = 0;
};

// Needs the ledger of a finished load: a write still under way could change a row after its entry
// was copied.
void ExpectAcknowledgedWritesKept(PgDirect& direct, const std::map<std::string, RowLedger>& ledger) {
  std::map<std::string, int> stored;
  // The filter on Seq leaves out rows the load did not write, such as the probe's, which has only
  // a BestStreak.
  for (const std::string& row : direct.Column("SELECT convert_from(id, 'UTF8') || '=' || (data->>'Seq') FROM documents "
                                              "WHERE collection = 'EasyDailyLeaderboard' AND data ? 'Seq'")) {
    std::size_t equals = row.find('=');
    stored[row.substr(0, equals)] = std::stoi(row.substr(equals + 1));
  }
  for (const auto& [id, row] : ledger) {
    auto found = stored.find(id);
    // With no write acknowledged the row may be missing, but if it is there it must hold a value
    // that was sent.
    if (!row.acknowledged) {
      if (found != stored.end()) {
        EXPECT_TRUE(row.unknown.contains(found->second)) << id;
      }
      continue;
    }
    ASSERT_NE(found, stored.end()) << id << " was acknowledged but is missing";
    // With 17 acknowledged and 33 unanswered, a stored 17 or 33 passes, while a stored 1 means the
    // acknowledged write was lost.
    EXPECT_TRUE(found->second == *row.acknowledged || row.unknown.contains(found->second))
        << id << ": acknowledged " << *row.acknowledged << ", stored " << found->second;
  }
}

// Rows of the kept counts that a recount does not give, and the other way round.
void ExpectCountsEqualARecount(PgDirect& direct) {
  // Counts of zero are left out because GROUP BY gives no row for a value that no document has.
  const std::string kept = "SELECT value, n FROM value_counts WHERE collection = 'EasyDailyLeaderboard' AND n <> 0";
  const std::string recount =
      "SELECT \"r:BestStreak\", count(*) FROM documents WHERE collection = 'EasyDailyLeaderboard' "
      "AND \"r:BestStreak\" IS NOT NULL GROUP BY 1";
  const std::string keptTies =
      "SELECT value, bucket, n FROM tie_counts WHERE collection = 'EasyDailyLeaderboard' AND n <> 0";
  // The bucket is the first two bytes of the id, so T3R1 counts under T3.
  const std::string recountTies =
      "SELECT \"r:BestStreak\", substring(id from 1 for 2), count(*) FROM documents "
      "WHERE collection = 'EasyDailyLeaderboard' AND \"r:BestStreak\" IS NOT NULL GROUP BY 1, 2";
  // EXCEPT finds only rows of its left side that the right side lacks, so each pair runs both
  // ways. A value missing from the kept counts shows up only when the recount is on the left.
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {kept, recount}, {recount, kept}, {keptTies, recountTies}, {recountTies, keptTies}}) {
    EXPECT_EQ(direct.Scalar("SELECT count(*) FROM ((" + a + ") EXCEPT (" + b + ")) difference"), "0") << a;
  }
}

void CreateDatabase(PrivateCluster& cluster, const char* name) {
  PgDirect admin(cluster.Conninfo("postgres"));
  ASSERT_TRUE(admin.Execute(std::string("CREATE DATABASE ") + name));
}

TEST(Faults, AServerKilledUnderLoadLosesNoAcknowledgedWrite) {
  PrivateCluster cluster;
  CreateDatabase(cluster, "faults");
  ServerOptions options;
  options.conninfo = cluster.Conninfo("faults");
  options.testSchema = false;
  auto doomed = std::make_unique<ServerProcess>(options);
  ServerProcess survivor(options);
  // Threads start on server t % 2, so half of them lose theirs at the kill and move to the
  // survivor.
  Load load({doomed->Port(), survivor.Port()});
  std::atomic<bool> stop{false};
  std::thread clients([&] { load.Run(8, stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  doomed->Kill(SIGKILL);
  EXPECT_TRUE(doomed->WaitExit(std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  stop = true;
  clients.join();
  // Guards against an idle load, with which the ledger check would pass without proving anything.
  EXPECT_GT(load.Acknowledged(), 100);
  PgDirect direct(cluster.Conninfo("faults"));
  ExpectAcknowledgedWritesKept(direct, load.Ledger());
  ExpectCountsEqualARecount(direct);
}

TEST(Faults, PostgresStoppedAtOnceUnderLoadAnswers503ThenRecovers) {
  PrivateCluster cluster;
  CreateDatabase(cluster, "faults");
  ServerOptions options;
  options.conninfo = cluster.Conninfo("faults");
  options.testSchema = false;
  ServerProcess server(options);
  HttpClient probe(server.Port());
  ASSERT_EQ(probe.Send("PUT", DocumentTarget(kBoard, "PROBE"), R"({"BestStreak":1})", kAdmin).status, 200);
  // Reads first, so that connections that served them are idle when the
  // database goes, and must be found closed before the reads after it.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(probe.Send("GET", DocumentTarget(kBoard, "PROBE"), "", kAdmin).status, 200);

  Load load({server.Port()});
  std::atomic<bool> stop{false};
  std::thread clients([&] { load.Run(8, stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(cluster.Halt());
  HttpReply during = probe.Send("GET", DocumentTarget(kBoard, "PROBE"), "", kAdmin);
  EXPECT_EQ(during.status, 503) << "a read without the database is unavailable, never missing: " << during.body;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Read while the database is still down, so a higher count later can only come from writes after
  // the restart.
  int acknowledgedBefore = load.Acknowledged();
  ASSERT_TRUE(cluster.Resume());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  stop = true;
  clients.join();
  EXPECT_GT(load.Unavailable(), 0) << "clients were told the database was away";
  EXPECT_GT(load.Acknowledged(), acknowledgedBefore) << "the server took writes again after the restart";
  for (int i = 0; i < 4; ++i) {
    HttpReply after = probe.Send("GET", DocumentTarget(kBoard, "PROBE"), "", kAdmin);
    EXPECT_EQ(after.status, 200) << "read " << i << " after the restart: " << after.body;
  }
  PgDirect direct(cluster.Conninfo("faults"));
  ExpectAcknowledgedWritesKept(direct, load.Ledger());
  ExpectCountsEqualARecount(direct);
}

}  // namespace
}  // namespace zr::server_test
