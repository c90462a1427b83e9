// server_load: a bounded load client for zirurize-server. One thread per
// connection, each sending requests of one kind for the given seconds (and at
// most kMaxRequests in all); prints requests/s, p50 and p99 latency and the
// count of answers other than 200.
//
//   server_load PORT AUTHORIZATION KIND CONNECTIONS SECONDS ROWS [RATE]
//   KIND: read (a leaderboard row by ID), write (a daily write-back: the
//         player's daily record set whole and its leaderboard row updated,
//         in one commit), rank (a position by count queries), top (the top 20)
//   RATE: requests/s offered in all, spread evenly over the connections; each
//         request is due at a fixed time and its latency counts from then, so
//         a slow answer also counts against the requests queued behind it.
//         Without RATE every connection sends back to back (the peak).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/load_connection.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBoard = "EasyDailyLeaderboard";
constexpr long kMaxRequests = 4000000;

// Row IDs as tools/bench_server.sh seeds them: the row number times 7919
// (a bijection modulo 36^5) written in five symbols of 0-9A-Z.
std::string RowId(long n) {
  static constexpr char kSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  long code = n * 7919 % 60466176;
  std::string id(5, '0');
  for (int k = 4; k >= 0; --k, code /= 36) id[static_cast<std::size_t>(k)] = kSymbols[code % 36];
  return id;
}

struct Request {
  std::string method, target, body;
};

// A daily record as the game writes it back: three difficulty groups, a
// week of entries in the first, a few in the others.
std::string DailyRecord(int best) {
  auto group = [best](int entries) {
    std::string list;
    for (int day = 0; day < entries; ++day) {
      if (day > 0) list += ',';
      list += R"({"Word":"CRANE","Tries":)" + std::to_string(1 + day % 6) + R"(,"Correct":true,"DayPlayed":{"$ts":)" +
              std::to_string(1766534400000000LL + day * 86400000000LL) + "}}";
    }
    return R"({"CurrentStreak":)" + std::to_string(best) + R"(,"BestStreak":)" + std::to_string(best) +
           R"(,"TotalCorrect":)" + std::to_string(best + 3) + R"(,"DailyEntries":[)" + list +
           R"(],"EarlierEntries":{"Tries":[0,2,5,9,4,1],"Missed":2}})";
  };
  return R"({"EasyDailyGroup":)" + group(7) + R"(,"MediumDailyGroup":)" + group(3) + R"(,"HardDailyGroup":)" +
         group(2) + "}";
}

Request Make(const std::string& kind, std::mt19937_64& random, long rows) {
  long row = static_cast<long>(random() % static_cast<unsigned long>(rows));
  int value = static_cast<int>(random() % 200);
  std::string id = RowId(row);
  if (kind == "read") return {"GET", std::string("/v1/documents/") + kBoard + "/" + id, ""};
  if (kind == "write") {
    return {"POST", "/v1/commit",
            R"({"writes":[{"kind":"set","collection":"DailyInfos","id":")" + id + R"(","fields":)" +
                DailyRecord(value) + R"(},{"kind":"update","collection":")" + kBoard + R"(","id":")" + id +
                R"(","fields":{"BestStreak":)" + std::to_string(value) + "}}]}"};
  }
  if (kind == "rank") {
    return {"POST", "/v1/count",
            std::string("{\"kind\":\"ahead\",\"collection\":\"") + kBoard +
                "\",\"field\":\"BestStreak\",\"value\":" + std::to_string(value) + ",\"id\":\"" + id + "\"}"};
  }
  return {"POST", "/v1/query",
          std::string("{\"kind\":\"top\",\"collection\":\"") + kBoard + "\",\"field\":\"BestStreak\",\"limit\":20}"};
}

struct Result {
  std::vector<double> latencies;  // microseconds
  long failures = 0;
};

// When each request of one connection is due: back to back without a rate,
// else every `interval` from `first`.
class Schedule {
 public:
  Schedule(double rate, int connections, int connection, Clock::time_point start) {
    if (rate <= 0) return;
    _interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(connections / rate));
    _next = start + _interval * connection / connections;
  }
  // Waits until the next request is due and returns the time it was due.
  Clock::time_point Next() {
    if (_interval == Clock::duration::zero()) return Clock::now();
    std::this_thread::sleep_until(_next);
    Clock::time_point due = _next;
    _next += _interval;
    return due;
  }

 private:
  Clock::duration _interval = Clock::duration::zero();
  Clock::time_point _next;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr, "usage: server_load PORT AUTHORIZATION read|write|rank|top CONNECTIONS SECONDS ROWS [RATE]\n");
    return 2;
  }
  auto port = static_cast<unsigned short>(std::atoi(argv[1]));
  std::string authorization = argv[2];
  std::string kind = argv[3];
  int connections = std::max(1, std::atoi(argv[4]));
  auto seconds = std::chrono::seconds(std::max(1, std::atoi(argv[5])));
  long rows = std::max(1L, std::atol(argv[6]));
  double rate = argc == 8 ? std::atof(argv[7]) : 0.0;

  std::atomic<long> sent{0};
  std::vector<Result> results(static_cast<std::size_t>(connections));
  auto start = Clock::now();
  auto end = start + seconds;
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      zr::bench::LoadConnection connection(port);
      std::mt19937_64 random(static_cast<unsigned long>(c) * 7919 + 1);
      Result& result = results[static_cast<std::size_t>(c)];
      Schedule schedule(rate, connections, c, start);
      while (Clock::now() < end && sent.fetch_add(1) < kMaxRequests) {
        Request request = Make(kind, random, rows);
        Clock::time_point before = schedule.Next();
        if (before >= end) break;
        int status = connection.Send(request.method, request.target, request.body, authorization);
        result.latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        if (status != 200) ++result.failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  long failures = 0;
  for (Result& result : results) {
    all.insert(all.end(), result.latencies.begin(), result.latencies.end());
    failures += result.failures;
  }
  std::sort(all.begin(), all.end());
  auto at = [&](double q) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))] / 1000.0; };
  std::string offered = rate > 0 ? " at " + std::to_string(static_cast<long>(rate)) + "/s" : " peak";
  std::printf("%-6s %4d conns%-11s %9.0f requests/s   p50 %7.2f ms   p99 %7.2f ms   not-200: %ld of %zu\n",
              kind.c_str(), connections, (offered + ":").c_str(), all.size() / elapsed, at(0.50), at(0.99), failures,
              all.size());
  return 0;
}
