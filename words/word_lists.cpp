/*
 * Turns the text of two word files into upper-case lists and a look-up set, then picks answers
 * from the lists. Loading and the start-up check share the same splitting and letter test, so the
 * check counts the words that loading would keep. Answers also enter the accepted set, which makes
 * each of them a valid guess. Both files must be loaded before play: daily picks depend on list
 * order, challenge picks on the `Random` passed in.
 */
#include "words/word_lists.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace zr {
namespace {

// Easy and Medium share the five-letter list. This shift puts them on different entries each day,
// unless the list's length divides 627.
constexpr int kEasyOffset = 627;
// Day 0 of the daily sequence; moving it shifts the daily word of every difficulty.
constexpr date::year_month_day kEpoch{date::year{2022}, date::February, date::day{19}};

// The carriage return is here for files with Windows line ends. The line feed is absent because
// the splitting already consumes it.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view piece) {
  while (!piece.empty() && IsWhiteSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsWhiteSpace(piece.back())) piece.remove_suffix(1);
  return piece;
}

// A file saved by some editors starts with the UTF-8 byte order mark.
std::string_view WithoutByteOrderMark(std::string_view text) {
  // Left in place, these bytes would stick to the first word and make it fail the letter test.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  return text;
}

// Calls `take` with every trimmed, non-empty piece of a word file, in order.
template <class Take>
void ForEachPiece(std::string_view text, Take take) {
  text = WithoutByteOrderMark(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The loop runs one step past the end so that a last piece without a separator is delivered
    // too; the size test comes first to keep that step from reading beyond the text.
    // "ABOUT-ABOVE\r\n" gives ABOUT and ABOVE, and the empty piece after the line feed is dropped.
    if (i < text.size() && text[i] != '\n' && text[i] != '-') continue;
    const std::string_view piece = Trimmed(text.substr(start, i - start));
    if (!piece.empty()) take(piece);
    start = i + 1;
  }
}

// Only letters A-Z (either case) make a word: a guess is typed from them.
bool IsLetters(std::string_view piece) {
  return std::ranges::all_of(piece, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The pieces a file would give each list: words of 5, 6 and 7 letters, and
// the rest, which is skipped.
struct PieceCounts {
  // Indexed directly by word length, hence eight entries to reach 7; the size test in CountPieces
  // must come before the index.
  std::size_t byLength[8] = {};
  std::size_t skipped = 0;
};

PieceCounts CountPieces(std::string_view text) {
  PieceCounts counts;
  ForEachPiece(text, [&counts](std::string_view piece) {
    if (IsLetters(piece) && piece.size() >= 5 && piece.size() <= 7) ++counts.byLength[piece.size()];
    else ++counts.skipped;
  });
  return counts;
}

void LogSkipped(std::string_view file, std::size_t skipped, std::string_view kept) {
  if (skipped == 0) return;
  Log(std::string(file) + ": " + std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
      " skipped that are not words of " + std::string(kept) + " letters A-Z");
}

// Appends the piece in upper case (ASCII letters only) and returns the stored word.
const std::string& AppendUpper(std::vector<std::string>& list, std::string_view piece) {
  // The reference is good only until the list grows again; the callers hand it to the set at once.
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
  // The remainder of a negative index is negative, so `n` is added before the second remainder: -1
  // with 10 entries gives -1, then 9. The size must not be zero, which callers rule out by
  // returning early on an empty list.
  return static_cast<std::size_t>(((index % n) + n) % n);
}

}  // namespace

void WordLists::SaveDictionaryWords(std::string_view dictionaryText) {
  const std::size_t pieces = PieceCount(dictionaryText);
  // Room is added to what is already held, because loading appends.
  _allDictionaryWords.reserve(_allDictionaryWords.size() + pieces);
  _acceptedWords.Reserve(_acceptedWords.Size() + pieces);
  std::size_t skipped = 0;
  ForEachPiece(dictionaryText, [this, &skipped](std::string_view piece) {
    // Leaves the lambda for this piece only; the walk goes on. The upper limit also matches the
    // longest word ShortWordSet can hold.
    if (!IsLetters(piece) || piece.size() < 5 || piece.size() > 7) return void(++skipped);
    _acceptedWords.Insert(AppendUpper(_allDictionaryWords, piece));
  });
  LogSkipped("Accepted-guess file", skipped, "5 to 7");
}

void WordLists::SaveListOfWords(std::string_view usableText) {
  _acceptedWords.Reserve(_acceptedWords.Size() + PieceCount(usableText));
  std::size_t skipped = 0;
  ForEachPiece(usableText, [this, &skipped](std::string_view piece) {
    if (!IsLetters(piece) || (piece.size() != 5 && piece.size() != 6)) return void(++skipped);
    // A repeated word stays repeated in its list and so keeps its share of the picks, while the
    // set stores it once.
    _acceptedWords.Insert(AppendUpper(piece.size() == 5 ? _5letterWords : _6letterWords, piece));
  });
  LogSkipped("Answer file", skipped, "5 or 6");
  Log("5 Letter Words: " + std::to_string(_5letterWords.size()));
  Log("6 Letter Words: " + std::to_string(_6letterWords.size()));
}

bool WordLists::DoesWordExistInDictionary(std::string_view word) const {
  // The comparison is byte for byte against upper-case words, so a guess in lower case is not
  // found.
  return _acceptedWords.Contains(word);
}

bool WordLists::DoesWordExistInDictionary(const std::vector<char>& charList) const {
  return DoesWordExistInDictionary(std::string_view(charList.data(), charList.size()));
}

std::string WordLists::GetDailyWordByDifficulty(Difficulty difficulty, int daysSinceEpoch) const {
  const std::vector<std::string>* list = AnswerList(difficulty);
  if (list == nullptr) return {};
  assert(!list->empty() && "Start-up checks the word files with MissingWordsProblem.");
  if (list->empty()) return {};
  const long long offset = difficulty == Difficulty::Easy ? kEasyOffset : 0;
  // With 1000 entries, day 400 gives Medium entry 400 and Easy 1027, which wraps to 27. Adding or
  // removing answers changes the wrap and with it the daily words.
  return (*list)[WrappedIndex(daysSinceEpoch + offset, list->size())];
}

std::string WordLists::GetChallengeWordByDifficult(Difficulty difficulty, Random& random) const {
  const std::vector<std::string>* list = AnswerList(difficulty);
  if (list == nullptr) return {};
  assert(!list->empty() && "Start-up checks the word files with MissingWordsProblem.");
  if (list->empty()) return {};
  // The upper bound is exclusive, so the list's size itself is not a valid result.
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
  // Both dates become day counts first, which takes care of month lengths and leap years. The
  // epoch gives 0 and the day before it -1.
  return (date::sys_days(localDate) - date::sys_days(kEpoch)).count();
}

std::optional<std::string> MissingWordsProblem(std::string_view usableText, std::string_view dictionaryText) {
  // Works on the raw texts, so it can run before any list is filled.
  const PieceCounts answers = CountPieces(usableText);
  const PieceCounts accepted = CountPieces(dictionaryText);
  if (answers.byLength[5] == 0) return "The answer file holds no word of five letters A-Z (Easy and Medium need them).";
  if (answers.byLength[6] == 0) return "The answer file holds no word of six letters A-Z (Hard needs them).";
  if (accepted.byLength[5] + accepted.byLength[6] + accepted.byLength[7] == 0)
    return "The accepted-guess file holds no word of five to seven letters A-Z.";
  return std::nullopt;
}

std::optional<std::string> ReadWordFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `file`, so it comes back as an empty string
  // rather than nullopt.
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace zr
