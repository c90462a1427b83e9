#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/random.h"
#include "common/correctness.h"
#include "words/current_round_info.h"
#include "words/word_utility.h"

namespace zr {

// A round played in a text terminal, until the desktop window exists: the
// player types guesses, each is checked against the accepted words and scored
// as on the tile-drag board, and the letters are shown in the result colours.
// Nothing is recorded: records, coins and leaderboards come with the boards.
class TerminalRound {
 public:
  TerminalRound(const CurrentRoundInfo& round, const WordUtility& words, Random& random,
                std::istream& in, std::ostream& out);

  // Plays until the word is found, the guesses run out, the input ends or the
  // player types "quit". Returns true when the word was found.
  bool Play();

 private:
  // The guess typed, upper-cased; empty when the input ended or the player quit.
  std::string ReadGuess(int guessNumber);
  // Why a guess is refused, or empty when it may be scored.
  std::string RefusalOf(const std::string& guess) const;
  void ShowFreeLetter();
  void ShowScored(const std::string& guess, const std::vector<Correctness>& scores);
  void ShowLetterBank();

  const CurrentRoundInfo& _round;
  const WordUtility& _words;
  Random& _random;
  std::istream& _in;
  std::ostream& _out;
  // Best result per letter A-Z, as the spawners of the board keep it.
  std::vector<Correctness> _bank;
};

}  // namespace zr
