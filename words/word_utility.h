#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/random.h"
#include "common/difficulty.h"
#include "words/word_lists.h"

namespace zr {

// The single-instance service that owns the game's vocabulary: it answers
// whether a guess is acceptable, picks the daily word of each difficulty from
// the local date and draws challenge words. Lives on an object that survives
// scene loads; reached through `Instance`.
//
// Whoever builds the scene sets `usableWords` and `dictionaryWords` to the
// texts of the two word files before the first frame; Start loads them. No
// question may be asked before that first frame has run.
class WordUtility : public Component {
 public:
  // Set when the service is created, cleared when it is destroyed.
  static inline WordUtility* Instance = nullptr;

  WordUtility(Clock& clock, Random& random) : _clock(clock), _random(random) {}

  // The answer-word file: the possible hidden words, one per line.
  std::string usableWords;
  // The accepted-guess file: every word a player may enter, one per line.
  std::string dictionaryWords;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Case-sensitive and exact: guesses are built from upper-case letters. The
  // tile-drag board asks with a string, the grid board with its letter list.
  bool DoesWordExistInDictionary(std::string_view word) const;
  bool DoesWordExistInDictionary(const std::vector<char>& charList) const;

  // Today's word (by the device's local date) for a difficulty; empty for a
  // value outside Easy, Medium and Hard.
  std::string GetDailyWordByDifficulty(Difficulty difficulty) const;
  // A random answer of the difficulty's length; empty outside the three.
  std::string GetChallengeWordByDifficult(Difficulty difficulty);
  // Whole days from 19 February 2022 to the local date: the day number of the
  // shared result text.
  int GetDaysSince() const;

 private:
  void SaveDictionaryWords();
  void SaveListOfWords();

  Clock& _clock;
  Random& _random;
  WordLists _wordLists;
};

}  // namespace zr
