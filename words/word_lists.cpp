#include "words/word_lists.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace zr {
namespace {

constexpr int kEasyOffset = 627;
constexpr date::year_month_day kEpoch{date::year{2022}, date::February, date::day{19}};

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view piece) {
  while (!piece.empty() && IsWhiteSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsWhiteSpace(piece.back())) piece.remove_suffix(1);
  return piece;
}

// Calls `take` with every trimmed piece of a word file, in order.
template <class Take>
void ForEachPiece(std::string_view text, Take take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '-') continue;
    take(Trimmed(text.substr(start, i - start)));
    start = i + 1;
  }
}

// Appends the piece in upper case (ASCII letters only) and returns the stored word.
const std::string& AppendUpper(std::vector<std::string>& list, std::string_view piece) {
  std::string& word = list.emplace_back(piece);
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

// An upper bound of the pieces of a file, to size the lists once.
std::size_t PieceCount(std::string_view text) {
  const auto separators = std::ranges::count_if(text, [](char c) { return c == '\n' || c == '-'; });
  return 1 + static_cast<std::size_t>(separators);
}

// Floored, so that a day before the epoch still names an entry.
std::size_t WrappedIndex(long long index, std::size_t size) {
  const auto n = static_cast<long long>(size);
  return static_cast<std::size_t>(((index % n) + n) % n);
}

}  // namespace

void WordLists::SaveDictionaryWords(std::string_view dictionaryText) {
  const std::size_t pieces = PieceCount(dictionaryText);
  _allDictionaryWords.reserve(_allDictionaryWords.size() + pieces);
  _acceptedWords.Reserve(_acceptedWords.Size() + pieces);
  ForEachPiece(dictionaryText, [this](std::string_view piece) {
    if (piece.size() < 5 || piece.size() > 7) return;
    _acceptedWords.Insert(AppendUpper(_allDictionaryWords, piece));
  });
}

void WordLists::SaveListOfWords(std::string_view usableText) {
  _acceptedWords.Reserve(_acceptedWords.Size() + PieceCount(usableText));
  ForEachPiece(usableText, [this](std::string_view piece) {
    if (piece.size() != 5 && piece.size() != 6) return;
    _acceptedWords.Insert(AppendUpper(piece.size() == 5 ? _5letterWords : _6letterWords, piece));
  });
  Log("5 Letter Words: " + std::to_string(_5letterWords.size()));
  Log("6 Letter Words: " + std::to_string(_6letterWords.size()));
}

bool WordLists::DoesWordExistInDictionary(std::string_view word) const {
  return _acceptedWords.Contains(word);
}

bool WordLists::DoesWordExistInDictionary(const std::vector<char>& charList) const {
  return DoesWordExistInDictionary(std::string_view(charList.data(), charList.size()));
}

std::string WordLists::GetDailyWordByDifficulty(Difficulty difficulty, int daysSinceEpoch) const {
  const std::vector<std::string>* list = AnswerList(difficulty);
  if (list == nullptr) return {};
  assert(!list->empty() && "The answer file must hold words of five and of six letters.");
  if (list->empty()) return {};
  const long long offset = difficulty == Difficulty::Easy ? kEasyOffset : 0;
  return (*list)[WrappedIndex(daysSinceEpoch + offset, list->size())];
}

std::string WordLists::GetChallengeWordByDifficult(Difficulty difficulty, Random& random) const {
  const std::vector<std::string>* list = AnswerList(difficulty);
  if (list == nullptr) return {};
  assert(!list->empty() && "The answer file must hold words of five and of six letters.");
  if (list->empty()) return {};
  const int index = random.Range(0, static_cast<int>(list->size()));
  assert(index >= 0 && static_cast<std::size_t>(index) < list->size() &&
         "Random::Range must stay inside the half-open range it was given.");
  return (*list)[WrappedIndex(index, list->size())];
}

const std::vector<std::string>* WordLists::AnswerList(Difficulty difficulty) const {
  switch (difficulty) {
    case Difficulty::Easy:
    case Difficulty::Medium:
      return &_5letterWords;
    case Difficulty::Hard:
      return &_6letterWords;
  }
  return nullptr;
}

int DaysSinceEpoch(date::year_month_day localDate) {
  return (date::sys_days(localDate) - date::sys_days(kEpoch)).count();
}

std::optional<std::string> ReadWordFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace zr
