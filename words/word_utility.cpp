/*
 * Connects the word lists to the scene: Start fills them from the two texts, and later questions
 * are forwarded with the clock's day number or the random source added.
 */
#include "words/word_utility.h"

namespace zr {

void WordUtility::Awake() { Instance = this; }

void WordUtility::Start() {
  SaveDictionaryWords();
  SaveListOfWords();
}

void WordUtility::OnDestroy() {
  // A newer instance's Awake may already have replaced the pointer; destroying the older one must
  // not clear it.
  if (Instance == this) Instance = nullptr;
}

bool WordUtility::DoesWordExistInDictionary(std::string_view word) const {
  return _wordLists.DoesWordExistInDictionary(word);
}

bool WordUtility::DoesWordExistInDictionary(const std::vector<char>& charList) const {
  return _wordLists.DoesWordExistInDictionary(charList);
}

std::string WordUtility::GetDailyWordByDifficulty(Difficulty difficulty) const {
  return _wordLists.GetDailyWordByDifficulty(difficulty, GetDaysSince());
}

std::string WordUtility::GetChallengeWordByDifficult(Difficulty difficulty) {
  return _wordLists.GetChallengeWordByDifficult(difficulty, _random);
}

// Reads the clock on every call, so the daily word changes at midnight without reloading; 20
// February 2022 gives 1.
int WordUtility::GetDaysSince() const { return DaysSinceEpoch(_clock.LocalDate()); }

void WordUtility::SaveDictionaryWords() { _wordLists.SaveDictionaryWords(dictionaryWords); }

void WordUtility::SaveListOfWords() { _wordLists.SaveListOfWords(usableWords); }

}  // namespace zr
