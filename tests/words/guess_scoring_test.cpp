#include "words/guess_scoring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "words/letter_source_set.h"

namespace zr {
namespace {

char MarkOf(Correctness c) {
  switch (c) {
    case Correctness::Correct: return 'C';
    case Correctness::Exists: return 'E';
    case Correctness::Incorrect: return 'I';
    case Correctness::None: break;
  }
  return '-';
}

class Tile : public ScoredTile {
 public:
  explicit Tile(char letter, Correctness mark = Correctness::None) : _letter(letter), _mark(mark) {}
  char Letter() const override { return _letter; }
  Correctness GetCorrectness() const override { return _mark; }
  void SetCorrectness(Correctness correctness) override { _mark = correctness; }

 private:
  char _letter;
  Correctness _mark;
};

class Source : public LetterSource {
 public:
  explicit Source(char letter) : _letter(letter) {}
  char SourceLetter() const override { return _letter; }
  Correctness HeldCorrectness() const override { return _held; }
  void HoldCorrectness(Correctness correctness) override { _held = correctness; }

 private:
  char _letter;
  Correctness _held = Correctness::None;
};

// A board in miniature: a row of tiles for one guess and one letter source per
// letter of the alphabet, kept across guesses as a board keeps them.
class Board {
 public:
  Board() {
    for (char c = 'A'; c <= 'Z'; ++c) _sources.emplace_back(c);
    std::vector<Source*> pointers;
    for (Source& source : _sources) pointers.push_back(&source);
    _set = LetterSourceSet(pointers);
  }

  // Scores `guess` against `word`; a '*' after a letter marks that tile as
  // already Correct (a free letter).
  bool Score(const std::string& word, const std::string& guess, ScoringVariant variant) {
    _tiles.clear();
    for (std::size_t i = 0; i < guess.size(); ++i) {
      if (guess[i] == '*') continue;
      const bool free = i + 1 < guess.size() && guess[i + 1] == '*';
      _tiles.emplace_back(guess[i], free ? Correctness::Correct : Correctness::None);
    }
    std::vector<ScoredTile*> row;
    for (Tile& tile : _tiles) row.push_back(&tile);
    const std::vector<char> letters(word.begin(), word.end());
    return ScoreGuess(letters, row, variant,
                      [this](char c, Correctness v) { _set.Update(c, v); });
  }

  std::string TileMarks() const {
    std::string marks;
    for (const Tile& tile : _tiles) marks += MarkOf(tile.GetCorrectness());
    return marks;
  }

  // "A:E N:C" for every source that holds a mark, in alphabetical order.
  std::string SourceMarks() const {
    std::string marks;
    for (const Source& source : _sources) {
      if (source.HeldCorrectness() == Correctness::None) continue;
      if (!marks.empty()) marks += ' ';
      marks += std::string{source.SourceLetter(), ':', MarkOf(source.HeldCorrectness())};
    }
    return marks;
  }

 private:
  std::vector<Source> _sources;
  LetterSourceSet _set;
  std::vector<Tile> _tiles;
};

struct Case {
  const char* word;
  const char* guess;
  ScoringVariant variant;
  bool solved;
  const char* tiles;
  const char* sources;
};

constexpr ScoringVariant kDrag = ScoringVariant::Consuming;
constexpr ScoringVariant kGrid = ScoringVariant::NonConsuming;

const Case kWorkedTable[] = {
    {"SPEED", "SPEED", kDrag, true, "CCCCC", "D:C E:C P:C S:C"},
    {"SPEED", "SPEED", kGrid, true, "CCCCC", "D:C E:C P:C S:C"},
    {"SPEED", "EEEEE", kDrag, false, "EICCI", "E:C"},
    {"SPEED", "EEEEE", kGrid, false, "EICCI", "E:C"},
    {"APPLE", "PAPER", kDrag, false, "EECEI", "A:E E:E P:C R:I"},
    {"APPLE", "PAPER", kGrid, false, "EECEI", "A:E E:E P:C R:I"},
    {"CRANE", "NANNY", kDrag, false, "IEICI", "A:E N:C Y:I"},
    {"CRANE", "NANNY", kGrid, false, "IEICI", "A:E N:C Y:I"},
    {"LEVEL", "EERIE", kDrag, false, "ECIII", "E:C I:I R:I"},
    {"LEVEL", "EERIE", kGrid, false, "ECIIE", "E:C I:I R:I"},
};

const Case kEdgeCases[] = {
    // The word's only N is used up by the first misplaced copy: the second is
    // Incorrect on the tile-drag board and its spawner keeps Exists.
    {"CRANE", "NNOOO", kDrag, false, "EIIII", "N:E O:I"},
    {"CRANE", "NNOOO", kGrid, false, "EEIII", "N:E O:I"},
    // Matched in place after two misplaced copies of a doubled letter: on the
    // tile-drag board only the first count - 1 = 1 copy keeps its mark; the
    // grid board's unmatched list still holds an E, so nothing is withdrawn.
    {"STEER", "EEXEX", kDrag, false, "EIICI", "E:C X:I"},
    {"STEER", "EEXEX", kGrid, false, "EEICI", "E:C X:I"},
    // A free letter marked Correct before the guess is scored again and stays
    // Correct at its own position.
    {"CRANE", "TRA*CE", kDrag, false, "ICCEC", "A:C C:E E:C R:C T:I"},
    {"CRANE", "TRA*CE", kGrid, false, "ICCEC", "A:C C:E E:C R:C T:I"},
    // Moved to a wrong slot, the free letter is scored like any other tile.
    {"CRANE", "A*XXXX", kDrag, false, "EIIII", "A:E X:I"},
    {"CRANE", "A*XXXX", kGrid, false, "EIIII", "A:E X:I"},
};

void ExpectCase(const Case& c) {
  Board board;
  const bool solved = board.Score(c.word, c.guess, c.variant);
  const char* variant = c.variant == kDrag ? "consuming" : "non-consuming";
  EXPECT_EQ(solved, c.solved) << c.word << " / " << c.guess << " (" << variant << ")";
  EXPECT_EQ(board.TileMarks(), c.tiles) << c.word << " / " << c.guess << " (" << variant << ")";
  EXPECT_EQ(board.SourceMarks(), c.sources) << c.word << " / " << c.guess << " (" << variant << ")";
}

TEST(GuessScoring, WorkedTableOfBothVariants) {
  for (const Case& c : kWorkedTable) ExpectCase(c);
}

TEST(GuessScoring, EdgeCasesOfBothVariants) {
  for (const Case& c : kEdgeCases) ExpectCase(c);
}

TEST(GuessScoring, LetterSourcesRiseToCorrectAndNeverFall) {
  for (ScoringVariant variant : {kDrag, kGrid}) {
    Board board;
    board.Score("CRANE", "EXXXX", variant);
    EXPECT_EQ(board.SourceMarks(), "E:E X:I");
    board.Score("CRANE", "XXXXE", variant);
    EXPECT_EQ(board.SourceMarks(), "E:C X:I");
    // E misplaced again, and absent letters offered against a Correct source.
    board.Score("CRANE", "EXXXX", variant);
    EXPECT_EQ(board.SourceMarks(), "E:C X:I");
  }
}

TEST(GuessScoring, WithdrawalKeepsFirstCountMinusOneAndSparesCorrectTiles) {
  // Word with two E: of the copies before the stop index, the first keeps its
  // mark, every later one that is not Correct becomes Incorrect.
  const std::vector<char> word{'S', 'P', 'E', 'E', 'D'};
  std::vector<Tile> tiles{Tile('E', Correctness::Exists), Tile('E', Correctness::Correct),
                          Tile('E', Correctness::Exists), Tile('E', Correctness::Exists),
                          Tile('E', Correctness::Exists)};
  std::vector<ScoredTile*> row;
  for (Tile& tile : tiles) row.push_back(&tile);
  WithdrawSurplusExists(word, row, 'E', 4);
  std::string marks;
  for (const Tile& tile : tiles) marks += MarkOf(tile.GetCorrectness());
  EXPECT_EQ(marks, "ECIIE");
  EXPECT_EQ(CountLetter(word, 'E'), 2);
  EXPECT_EQ(CountLetter(word, 'Z'), 0);
}

TEST(LetterSourceSet, OnlyTheFirstSourceOfALetterIsUpdated) {
  Source firstA('A');
  Source b('B');
  Source secondA('A');
  const std::vector<LetterSource*> sources{&b, &firstA, &secondA};
  const LetterSourceSet set(sources);
  set.Update('A', Correctness::Exists);
  set.Update('Z', Correctness::Incorrect);  // no source: nothing happens
  EXPECT_EQ(set.FirstOf('A'), &firstA);
  EXPECT_EQ(firstA.HeldCorrectness(), Correctness::Exists);
  EXPECT_EQ(secondA.HeldCorrectness(), Correctness::None);
  EXPECT_EQ(b.HeldCorrectness(), Correctness::None);
  EXPECT_EQ(set.FirstOf('Z'), nullptr);
}

// Debug builds stop at the assertion; release builds score nothing and report
// the guess as not solved.
TEST(GuessScoringDeathTest, AGuessOfTheWrongLengthIsNotScored) {
  const std::vector<char> word{'C', 'R', 'A', 'N', 'E'};
  Tile tile('C');
  std::vector<ScoredTile*> row{&tile};
  int updates = 0;
  bool solved = false;
  EXPECT_DEBUG_DEATH(
      solved = ScoreGuess(word, row, kDrag, [&updates](char, Correctness) { ++updates; }),
      "one tile per letter");
  EXPECT_FALSE(solved);
  EXPECT_EQ(tile.GetCorrectness(), Correctness::None);
  EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace zr
