// The operator's statistics page on a SQLite store file of 10k, 100k and 1M
// accounts: a refresh of its four count labels and a look-up by part of a
// name, each as the page does it (the store's count queries, its
// contains-query) beside reading every account and counting in memory on the
// same file. Prints the figures, their ratios and the goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounts/cloud_store_utility.h"
#include "accounts/stats_page.h"
#include "accounts/stats_reference.h"
#include "accounts_file.h"
#include "platform/engine/engine.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/testing/fake_clock.h"

namespace zr::accounts_bench {
namespace {

// The page on a store file, with the labels and fields it fills and reads.
struct PageOn {
  explicit PageOn(const AccountsFile& file) {
    SqliteStoreOptions options;
    options.path = file.path;
    options.schema = GameStoreSchema();
    store = SqliteDocumentStore::Open(engine.MainThread(), options);
    engine.CreateObject("Services").AddComponent<CloudStoreUtility>(*store);
    GameObject& root = engine.CreateObject("StatisticsPage");
    page = &root.AddComponent<StatsPage>(clock);
    auto label = [&](const char* name) {
      return MakeHandle(engine.CreateObject(name, &root).AddComponent<TextLabel>());
    };
    page->playerCount = label("playerCount");
    page->playersToday = label("playersToday");
    page->playersHourly = label("playersHourly");
    page->themesLabel = label("themesLabel");
    page->accountID = label("accountID");
    page->accountName = label("accountName");
    page->accountThemes = label("accountThemes");
    page->idInput = MakeHandle(engine.CreateObject("idInput", &root).AddComponent<InputField>());
    page->nameInput = MakeHandle(engine.CreateObject("nameInput", &root).AddComponent<InputField>());
    page->nameInput->SetCharacterLimit(64);
    engine.Step();
  }

  // Steps frames until every label in `labels` holds text again.
  void RunUntilFilled(const std::vector<TextLabel*>& labels) {
    auto filled = [&] {
      return std::all_of(labels.begin(), labels.end(), [](TextLabel* label) { return !label->Text().empty(); });
    };
    while (!filled()) engine.Step();
  }

  // Steps frames until the store has answered everything asked before: it
  // answers in call order.
  void RunUntilAnswered() {
    bool answered = false;
    store->Get("AccountInfo", "none", [&](StoreStatus, const DocumentSnapshot&) { answered = true; });
    while (!answered) engine.Step();
  }

  VirtualFrameClock frames{200};
  Engine engine{frames};
  FakeClock clock{kNow + std::chrono::milliseconds(300), "Europe/Berlin"};
  std::unique_ptr<SqliteDocumentStore> store;
  StatsPage* page = nullptr;
};

// One page at a time: the page reaches its store through the one
// CloudStoreUtility::Instance, so a page on another file goes first.
PageOn& PageFor(const benchmark::State& state) {
  static std::unique_ptr<PageOn> page;
  static int accounts = 0;
  if (!page || accounts != state.range(0)) {
    page.reset();
    accounts = static_cast<int>(state.range(0));
    page = std::make_unique<PageOn>(Accounts(accounts));
  }
  return *page;
}

QuerySnapshot EveryAccount(PageOn& on) {
  std::optional<QuerySnapshot> all;
  on.store->RunQuery(Query::All("AccountInfo"), [&](StoreStatus, const QuerySnapshot& found) { all = found; });
  while (!all) on.engine.MainThread().Drain();
  return std::move(*all);
}

void PageRefresh(benchmark::State& state) {
  PageOn& on = PageFor(state);
  StatsPage& page = *on.page;
  const std::vector<TextLabel*> labels = {page.playerCount.Get(), page.playersToday.Get(), page.playersHourly.Get(),
                                          page.themesLabel.Get()};
  for (auto _ : state) {
    for (TextLabel* label : labels) label->SetText("");
    page.GetUpdatedInfo();
    on.RunUntilFilled(labels);
  }
  state.SetLabel(page.playerCount->Text() + " | " + page.playersToday->Text() + " | " + page.playersHourly->Text() +
                 " | " + page.themesLabel->Text());
}

void ReadEverythingRefresh(benchmark::State& state) {
  PageOn& on = PageFor(state);
  testing::StatsFigures figures;
  for (auto _ : state) {
    figures = testing::FiguresFromEveryAccount(EveryAccount(on), on.clock.UtcNow());
    benchmark::DoNotOptimize(figures);
  }
  state.SetLabel(testing::PlayerCountText(figures) + " | " + testing::PlayedText(figures) + " | " +
                 testing::CreatedText(figures) + " | " + testing::ThemesText(figures));
}

// The parts looked up: a whole name held by one account near the end of the
// ID order, a syllable held by many, two letters (below a trigram), and
// parts no name holds, one long enough for the trigram index, one not.
std::string PartFor(const benchmark::State& state, int which) {
  static const char* parts[] = {"", "mel", "ex", "qqq", "qz"};
  if (which == 0) return Accounts(static_cast<int>(state.range(0))).rareName;
  return parts[which];
}

void PageLookUp(benchmark::State& state, int which) {
  PageOn& on = PageFor(state);
  StatsPage& page = *on.page;
  page.idInput->SetText("");
  page.nameInput->SetText(PartFor(state, which));
  for (auto _ : state) {
    page.accountID->SetText("");
    page.FindButton();
    if (which >= 3) on.RunUntilAnswered();
    else on.RunUntilFilled({page.accountID.Get()});
  }
  state.SetLabel(page.nameInput->Text() + " -> " + page.accountID->Text() + " " + page.accountName->Text());
}

void ReadEverythingLookUp(benchmark::State& state, int which) {
  PageOn& on = PageFor(state);
  const std::string part = PartFor(state, which);
  std::optional<std::string> found;
  for (auto _ : state) {
    found = testing::FirstAccountNamed(EveryAccount(on), part);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(part + " -> " + found.value_or("none"));
}

void PageLookUpRare(benchmark::State& state) { PageLookUp(state, 0); }
void PageLookUpCommon(benchmark::State& state) { PageLookUp(state, 1); }
void PageLookUpShort(benchmark::State& state) { PageLookUp(state, 2); }
void PageLookUpAbsent(benchmark::State& state) { PageLookUp(state, 3); }
void PageLookUpAbsentShort(benchmark::State& state) { PageLookUp(state, 4); }
void ReadEverythingLookUpRare(benchmark::State& state) { ReadEverythingLookUp(state, 0); }
void ReadEverythingLookUpCommon(benchmark::State& state) { ReadEverythingLookUp(state, 1); }
void ReadEverythingLookUpShort(benchmark::State& state) { ReadEverythingLookUp(state, 2); }
void ReadEverythingLookUpAbsent(benchmark::State& state) { ReadEverythingLookUp(state, 3); }

constexpr int kRepetitions = 3;

using Function = void (*)(benchmark::State&);

// Each size in turn, every figure on it: one page is built per size.
void RegisterAll() {
  struct Figure {
    const char* name;
    Function function;
    bool readsEverything;
  };
  const Figure figures[] = {
      {"PageRefresh", PageRefresh, false},
      {"ReadEverythingRefresh", ReadEverythingRefresh, true},
      {"PageLookUpRare", PageLookUpRare, false},
      {"ReadEverythingLookUpRare", ReadEverythingLookUpRare, true},
      {"PageLookUpCommon", PageLookUpCommon, false},
      {"ReadEverythingLookUpCommon", ReadEverythingLookUpCommon, true},
      {"PageLookUpShort", PageLookUpShort, false},
      {"ReadEverythingLookUpShort", ReadEverythingLookUpShort, true},
      {"PageLookUpAbsent", PageLookUpAbsent, false},
      {"PageLookUpAbsentShort", PageLookUpAbsentShort, false},
      {"ReadEverythingLookUpAbsent", ReadEverythingLookUpAbsent, true},
  };
  for (int accounts : {10'000, 100'000, 1'000'000}) {
    for (const Figure& figure : figures) {
      auto* registered = benchmark::RegisterBenchmark(figure.name, figure.function);
      registered->Arg(accounts)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
      // Reading every account takes seconds at a million: one pass per repetition.
      if (figure.readsEverything) registered->Iterations(1);
      else registered->MinTime(0.2);
    }
  }
}

// Keeps the medians and prints each page figure beside reading everything.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      _medians[{run.run_name.function_name, std::stol(run.run_name.args)}] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    struct Pairing {
      const char* page;
      const char* reference;
      const char* goal;
    };
    const Pairing pairings[] = {
        {"PageRefresh", "ReadEverythingRefresh", "page < 50 ms at 1M"},
        {"PageLookUpRare", "ReadEverythingLookUpRare", "page < 10 ms at 1M"},
        {"PageLookUpCommon", "ReadEverythingLookUpCommon", "page < 10 ms at 1M"},
        {"PageLookUpShort", "ReadEverythingLookUpShort", "page < 10 ms at 1M"},
        {"PageLookUpAbsent", "ReadEverythingLookUpAbsent", "page < 10 ms at 1M"},
        {"PageLookUpAbsentShort", "ReadEverythingLookUpAbsent", "(walks every account)"},
    };
    std::printf("\npage / reading every account on the same file (medians of %d repetitions, ms)\n", kRepetitions);
    std::printf("  %-26s %9s %12s %12s %10s   %s\n", "", "accounts", "page", "read all", "ratio", "goal");
    for (const Pairing& pairing : pairings) {
      for (const auto& [name, page] : _medians) {
        if (name.first != pairing.page) continue;
        auto reference = _medians.find({pairing.reference, name.second});
        if (reference == _medians.end() || page <= 0) continue;
        std::printf("  %-26s %9ld %12.3f %12.1f %9.0fx   %s\n", pairing.page, name.second, page, reference->second,
                    reference->second / page, pairing.goal);
      }
    }
  }

 private:
  std::map<std::pair<std::string, long>, double> _medians;
};

}  // namespace
}  // namespace zr::accounts_bench

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come, also into a file
  zr::accounts_bench::RegisterAll();
  benchmark::Initialize(&argc, argv);
  zr::accounts_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  zr::accounts_bench::RemoveBuiltFiles();
  benchmark::Shutdown();
  return 0;
}
