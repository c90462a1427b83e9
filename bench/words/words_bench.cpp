// Loading the shipped word files (what WordUtility does when it first runs)
// and looking up one guess. Figures only; nothing here asserts a timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "words/word_lists.h"

namespace zr {
namespace {

const std::filesystem::path kFolder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets/words";

std::string MustRead(const std::filesystem::path& path) {
  std::optional<std::string> text = ReadWordFile(path);
  if (!text) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(1);
  }
  return *text;
}

const std::string& AnswersText() {
  static const std::string text = MustRead(kFolder / "answers.txt");
  return text;
}

const std::string& AcceptedText() {
  static const std::string text = MustRead(kFolder / "accepted.txt");
  return text;
}

// The two count lines of every load would flood the output.
class QuietLog {
 public:
  QuietLog() : _previous(SetLogSink([](std::string_view) {})) {}
  ~QuietLog() { SetLogSink(std::move(_previous)); }

 private:
  LogSink _previous;
};

void LoadShippedTexts(benchmark::State& state) {
  QuietLog quiet;
  for (auto _ : state) {
    WordLists lists;
    lists.SaveDictionaryWords(AcceptedText());
    lists.SaveListOfWords(AnswersText());
    benchmark::DoNotOptimize(lists);
  }
}
BENCHMARK(LoadShippedTexts)->Unit(benchmark::kMillisecond);

void ReadAndLoadShippedFiles(benchmark::State& state) {
  QuietLog quiet;
  for (auto _ : state) {
    WordLists lists;
    lists.SaveDictionaryWords(MustRead(kFolder / "accepted.txt"));
    lists.SaveListOfWords(MustRead(kFolder / "answers.txt"));
    benchmark::DoNotOptimize(lists);
  }
}
BENCHMARK(ReadAndLoadShippedFiles)->Unit(benchmark::kMillisecond);

// Guesses spread over the whole vocabulary, so the figure is not one hot entry.
std::vector<std::string> Guesses(const WordLists& lists, bool accepted) {
  std::vector<std::string> guesses;
  const std::vector<std::string>& all = lists.AllDictionaryWords();
  for (std::size_t i = 0; i < all.size() && guesses.size() < 4096; i += 7) {
    std::string guess = all[i];
    if (!accepted) guess.back() = 'Q' == guess.back() ? 'J' : 'Q';  // mostly not a word
    guesses.push_back(guess);
  }
  return guesses;
}

void AcceptedWordLookup(benchmark::State& state) {
  QuietLog quiet;
  WordLists lists;
  lists.SaveDictionaryWords(AcceptedText());
  lists.SaveListOfWords(AnswersText());
  const std::vector<std::string> guesses = Guesses(lists, state.range(0) == 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lists.DoesWordExistInDictionary(guesses[i]));
    i = i + 1 == guesses.size() ? 0 : i + 1;
  }
  state.SetLabel(state.range(0) == 1 ? "accepted guesses" : "rejected guesses");
}
BENCHMARK(AcceptedWordLookup)->Arg(1)->Arg(0);

}  // namespace
}  // namespace zr

BENCHMARK_MAIN();
