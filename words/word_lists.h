#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <date/date.h>

#include "platform/random.h"
#include "common/difficulty.h"
#include "words/short_word_set.h"

namespace zr {

// The game's vocabulary without any engine: the answer words by length and the
// accepted guesses, loaded from two plain-text files of one word per line.
// WordUtility wraps this as the scene's service.
//
// Loading (both files alike): a leading UTF-8 byte order mark is dropped;
// every line feed and every "-" ends a piece; each piece is trimmed of white
// space (a carriage return included) and upper-cased. Only pieces of letters
// A-Z count as words: anything else (digits, accents, inner spaces) could
// never be guessed, and is skipped with a count in the log, as are words of
// the wrong length. Duplicates are kept, in file order. Each file is loaded
// once, before the first question.
class WordLists {
 public:
  // Accepted-guess file: pieces of 5, 6 or 7 characters.
  void SaveDictionaryWords(std::string_view dictionaryText);
  // Answer file: 5-character pieces are five-letter answers, 6-character pieces
  // six-letter answers, the rest is dropped. Logs "5 Letter Words: N" and
  // "6 Letter Words: N".
  void SaveListOfWords(std::string_view usableText);

  // True when `word` equals, character for character and case-sensitively, an
  // accepted guess or an answer word of either length.
  bool DoesWordExistInDictionary(std::string_view word) const;
  // The letters joined in order, then as above.
  bool DoesWordExistInDictionary(const std::vector<char>& charList) const;

  // The word of a difficulty on day `daysSinceEpoch` (DaysSinceEpoch): Medium
  // walks the five-letter answers from the first, Easy the same list 627
  // entries ahead, Hard the six-letter answers. Empty for a value outside the
  // three. Days before the epoch walk the list backwards from its end.
  std::string GetDailyWordByDifficulty(Difficulty difficulty, int daysSinceEpoch) const;

  // A uniformly drawn answer of the difficulty's length (one draw of
  // `random.Range(0, size)`); empty for a value outside the three.
  std::string GetChallengeWordByDifficult(Difficulty difficulty, Random& random) const;

  // The lists in file order.
  const std::vector<std::string>& FiveLetterWords() const { return _5letterWords; }
  const std::vector<std::string>& SixLetterWords() const { return _6letterWords; }
  const std::vector<std::string>& AllDictionaryWords() const { return _allDictionaryWords; }

 private:
  // The answer list serving a difficulty, or nullptr for a value outside the three.
  const std::vector<std::string>* AnswerList(Difficulty difficulty) const;

  std::vector<std::string> _5letterWords;
  std::vector<std::string> _6letterWords;
  std::vector<std::string> _allDictionaryWords;
  // Every word of the three lists, so a guess is one look-up, not a walk.
  ShortWordSet _acceptedWords;
};

// Whole days from 19 February 2022 to `localDate`, both taken at midnight: the
// daily words change at local midnight. Negative before the epoch.
int DaysSinceEpoch(date::year_month_day localDate);

// What keeps the two files from serving every difficulty (no five-letter or
// no six-letter answer, or no accepted guess at all), in words for the
// player; nothing when they serve. Counts as the loading above does.
std::optional<std::string> MissingWordsProblem(std::string_view usableText, std::string_view dictionaryText);

// The whole text of a word file, or nothing when it cannot be read.
std::optional<std::string> ReadWordFile(const std::filesystem::path& path);

}  // namespace zr
