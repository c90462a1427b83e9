/*
 * Each start call builds a fresh record, fills it in completely and only then swaps it in as the
 * current one, so a holder of the earlier record never sees it change.
 */
#include "words/current_round_utility.h"

#include <cassert>
#include <string>

#include "platform/log.h"
#include "words/word_utility.h"

namespace zr {
namespace {

WordUtility* Words() {
  assert(WordUtility::Instance != nullptr &&
         "A round is prepared only once the WordUtility service exists.");
  return WordUtility::Instance;
}

}  // namespace

void CurrentRoundUtility::Awake() { Instance = this; }

void CurrentRoundUtility::OnDestroy() {
  // The check keeps an instance that has already been replaced from clearing its successor's
  // pointer.
  if (Instance == this) Instance = nullptr;
}

void CurrentRoundUtility::StartDailyRound(Difficulty difficulty) {
  WordUtility* words = Words();
  auto info = std::make_shared<CurrentRoundInfo>();
  // In builds without asserts, the null test still lets a record be made when the service is
  // missing, instead of dereferencing null.
  info->CurrentWord = words != nullptr ? words->GetDailyWordByDifficulty(difficulty) : "";
  info->Difficulty = difficulty;
  info->RoundType = RoundType::Daily;
  info->Guesses = 6;
  _currentRoundInfo = std::move(info);
}

void CurrentRoundUtility::StartChallengeRound(Difficulty difficulty) {
  WordUtility* words = Words();
  auto info = std::make_shared<CurrentRoundInfo>();
  info->CurrentWord = words != nullptr ? words->GetChallengeWordByDifficult(difficulty) : "";
  Log("CURRENT WORD: " + info->CurrentWord);
  info->Guesses = 6;
  info->Difficulty = difficulty;
  info->RoundType = RoundType::Challenge;
  _currentRoundInfo = std::move(info);
}

}  // namespace zr
