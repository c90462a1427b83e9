/*
 * Collects the median and minimum of each benchmark and prints store figures beside their SQL
 * counterparts. AddMinimum makes a benchmark produce the "min" aggregate, ReportRuns files both
 * aggregates under function name and argument, and PrintRatios joins them through kPairings once
 * the benchmarks have run.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zr::store_bench {
namespace {

// A store figure, the plain-SQL figure it is measured against, and the goal.
struct Pairing {
  const char* store;
  const char* sql;
  // Printed as text only; no ratio is checked against it.
  const char* goal;
};

// Names must match the benchmark functions exactly. One SQL figure can serve two rows: StoreRound
// and StoreRoundMain are both divided by SqlRound.
constexpr Pairing kPairings[] = {
    {"StoreTop20", "SqlTop20", "ratio <= 1.5"},
    {"StorePointRead", "SqlPointRead", "ratio <= 1.5"},
    {"StorePositionTop", "SqlPositionTop", ""},
    {"StorePositionCommon", "SqlPositionCommon", ""},
    {"StoreFriends50", "SqlFriends50", ""},
    {"StoreRound", "SqlRound", ""},
    {"StoreRoundMain", "SqlRound", ""},
    {"StoreWriteBack", "SqlWriteBack", "ratio <= 3 at 5000"},
    {"StoreWriteBackMain", "SqlWriteBack", "store <= 500 us at 5000"},
};

}  // namespace

void AddMinimum(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(kRepetitions)->ComputeStatistics("min", [](const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
  });
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Single repetitions arrive here too, but only aggregates carry the statistics.
    if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
    // The run "StoreTop20/100000" is filed as {"StoreTop20", 100000}, so both sides of a pair meet
    // on the same number.
    Figures& figures = _figures[{run.run_name.function_name, std::atol(run.run_name.args.c_str())}];
    if (run.aggregate_name == "median") figures.median = run.GetAdjustedRealTime();
    if (run.aggregate_name == "min") figures.minimum = run.GetAdjustedRealTime();
  }
}

void RatioReporter::PrintRatios() const {
  std::printf("\nstore / the same work in plain SQL on the same file (median and minimum of %d repetitions)\n",
              kRepetitions);
  std::printf("  %-28s %10s %10s %6s   %10s %10s %6s   %s\n", "", "store med", "SQL med", "ratio", "store min",
              "SQL min", "ratio", "goal");
  for (const Pairing& pairing : kPairings) {
    for (const auto& [name, store] : _figures) {
      if (name.first != pairing.store) continue;
      auto sql = _figures.find({pairing.sql, name.second});
      // Leaves out a pair whose SQL side did not run, for instance under a filter, and keeps zero
      // out of both divisions.
      if (sql == _figures.end() || sql->second.median <= 0 || sql->second.minimum <= 0) continue;
      std::string label = name.first + "/" + std::to_string(name.second);
      std::printf("  %-28s %10.2f %10.2f %6.2f   %10.2f %10.2f %6.2f   %s\n", label.c_str(), store.median,
                  sql->second.median, store.median / sql->second.median, store.minimum, sql->second.minimum,
                  store.minimum / sql->second.minimum, pairing.goal);
    }
  }
  std::printf("  (times in us)\n");
}

}  // namespace zr::store_bench
