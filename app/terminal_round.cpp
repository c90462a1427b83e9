/*
 * Plays one word-guessing round over a pair of text streams. Play loops over ReadGuess, RefusalOf
 * and ScoreGuess, then prints the coloured guess and, while the word is still unsolved, the
 * alphabet with what is known of each letter. The tiles live for one guess, while the letter bank
 * lasts as long as the object. Guesses are upper-cased before they are checked, and both the
 * scoring and the bank rely on that.
 */
#include "app/terminal_round.h"

#include <cctype>
#include <string>

#include "words/guess_scoring.h"

namespace zr {
namespace {

// One letter of a guess for the scoring rule.
class TerminalTile : public ScoredTile {
 public:
  explicit TerminalTile(char letter) : _letter(letter) {}
  char Letter() const override { return _letter; }
  Correctness GetCorrectness() const override { return _correctness; }
  void SetCorrectness(Correctness correctness) override { _correctness = correctness; }

 private:
  char _letter;
  Correctness _correctness = Correctness::None;
};

// ANSI colours close to the game's result palette.
const char* Paint(Correctness correctness) {
  switch (correctness) {
    case Correctness::Correct: return "\x1b[30;102m";
    case Correctness::Exists: return "\x1b[30;103m";
    case Correctness::Incorrect: return "\x1b[97;100m";
    // A letter with no result yet falls through to the reset code and appears in the terminal's
    // own colours.
    case Correctness::None: break;
  }
  return "\x1b[0m";
}

constexpr const char* kReset = "\x1b[0m";

std::string Upper(std::string text) {
  // toupper is undefined for negative values, and a plain char may be negative for bytes outside
  // ASCII, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  // The '\r' is in the set because getline leaves it on lines that end in "\r\n".
  auto first = text.find_first_not_of(" \t\r");
  // A blank line has no first character to keep, and substr would throw if given npos.
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(" \t\r");
  // For two spaces, "crane" and one more space, first is 2 and last is 6, so 5 characters are
  // kept.
  return text.substr(first, last - first + 1);
}

}  // namespace

// The round, words, random source and streams are held by reference and must outlive this object.
TerminalRound::TerminalRound(const CurrentRoundInfo& round, const WordUtility& words,
                             Random& random, std::istream& in, std::ostream& out)
    : _round(round), _words(words), _random(random), _in(in), _out(out),
      _bank(26, Correctness::None) {}

bool TerminalRound::Play() {
  const int length = static_cast<int>(_round.CurrentWord.size());
  _out << "Guess the " << length << "-letter word in " << _round.Guesses
       << " tries. Type a word and press Enter, or \"quit\".\n";
  if (_round.Difficulty == Difficulty::Easy) ShowFreeLetter();
  // The count is not raised in the loop header, so a refused guess costs no try; it goes up only
  // after a scored one.
  for (int guessNumber = 1; guessNumber <= _round.Guesses;) {
    std::string guess = ReadGuess(guessNumber);
    // Leaves without telling the word, unlike running out of tries.
    if (guess.empty()) return false;
    if (std::string refusal = RefusalOf(guess); !refusal.empty()) {
      _out << refusal << "\n";
      continue;
    }
    std::vector<TerminalTile> tiles(guess.begin(), guess.end());
    std::vector<ScoredTile*> guessTiles;
    // These pointers reach into `tiles`, which must not grow or shrink while they are in use.
    for (auto& tile : tiles) guessTiles.push_back(&tile);
    bool solved = ScoreGuess(_round.CurrentWord, guessTiles, ScoringVariant::Consuming,
                             [this](char letter, Correctness value) {
                               // The index relies on RefusalOf having let through only A to Z: 'C'
                               // is slot 2, and a lower-case letter would land outside the 26.
                               Correctness& held = _bank[letter - 'A'];
                               if (held != Correctness::Correct) held = value;
                             });
    std::vector<Correctness> scores;
    for (auto& tile : tiles) scores.push_back(tile.GetCorrectness());
    // Shown before the test for a win, so the winning guess appears in colour too.
    ShowScored(guess, scores);
    if (solved) {
      _out << "SOLVED IN " << guessNumber << "!\n";
      return true;
    }
    ShowLetterBank();
    ++guessNumber;
  }
  _out << "THE WORD WAS " << _round.CurrentWord << "\n";
  return false;
}

std::string TerminalRound::ReadGuess(int guessNumber) {
  // Flushed because the prompt has no line end and might otherwise stay in the buffer while the
  // game waits for input.
  _out << guessNumber << "> " << std::flush;
  std::string line;
  if (!std::getline(_in, line)) return "";
  std::string guess = Upper(Trimmed(line));
  // Compared after trimming and upper-casing, so " Quit " works as well.
  return guess == "QUIT" ? "" : guess;
}

std::string TerminalRound::RefusalOf(const std::string& guess) const {
  // Letters are checked before length: "AB1" in a five-letter round is told about letters, not
  // about its size. The word list is asked last, with a guess of the right form.
  for (char c : guess) {
    if (c < 'A' || c > 'Z') return "LETTERS ONLY!";
  }
  if (guess.size() != _round.CurrentWord.size()) {
    return "THE WORD HAS " + std::to_string(_round.CurrentWord.size()) + " LETTERS!";
  }
  if (!_words.DoesWordExistInDictionary(guess)) return "WORD NOT IN THE LIST!";
  return "";
}

void TerminalRound::ShowFreeLetter() {
  // Never the first or the last letter, as on the board.
  const int length = static_cast<int>(_round.CurrentWord.size());
  const int position = _random.Range(1, length - 1);
  _out << "Free letter: ";
  for (int i = 0; i < length; ++i) {
    if (i == position) {
      _out << Paint(Correctness::Correct) << ' ' << _round.CurrentWord[i] << ' ' << kReset;
    } else {
      // Three characters wide, like a painted letter with its spaces, so the columns line up.
      _out << " _ ";
    }
  }
  _out << "\n";
}

void TerminalRound::ShowScored(const std::string& guess, const std::vector<Correctness>& scores) {
  _out << "   ";
  for (std::size_t i = 0; i < guess.size(); ++i) {
    // Needs one score for each letter of the guess, in the same order. The reset after each letter
    // keeps its colour from running on.
    _out << Paint(scores[i]) << ' ' << guess[i] << ' ' << kReset;
  }
  _out << "\n";
}

void TerminalRound::ShowLetterBank() {
  _out << "   ";
  for (int i = 0; i < 26; ++i) {
    _out << Paint(_bank[i]) << static_cast<char>('A' + i) << kReset;
  }
  _out << "\n";
}

}  // namespace zr
