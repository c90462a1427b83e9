#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zr::store_bench {

// Repetitions every store benchmark runs, and the statistic kept beside the
// median: the table reads both rather than the last repetition.
inline constexpr int kRepetitions = 5;
void AddMinimum(benchmark::internal::Benchmark* benchmark);

// Prints as usual, keeps each benchmark's median and minimum over its
// repetitions, and then prints every store figure beside the same work done
// with plain SQL on the same file.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatios() const;

 private:
  struct Figures {
    double median = 0;
    double minimum = 0;
  };
  // A benchmark by its function and its argument, the argument in numeric order.
  using Name = std::pair<std::string, long>;

  std::map<Name, Figures> _figures;  // in each benchmark's time unit
};

}  // namespace zr::store_bench
