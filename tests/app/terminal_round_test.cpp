/*
 * Plays whole rounds of the terminal game on text streams and checks the printed words and the
 * solved flag. The fixture fills the word lists of a WordUtility component; Play then builds a
 * round of six tries, feeds it the typed lines and returns everything printed. Random numbers are
 * scripted, so the place of the free letter is known.
 */
#include "app/terminal_round.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/engine.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/scripted_random.h"

namespace zr {
namespace {

class TerminalRoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& object = _engine.CreateObject("Services");
    _words = &object.AddComponent<WordUtility>(_clock, _random);
    // Both lists are set before the first frame runs, so the component finds them filled from then
    // on. The words in the second list are not in the first, yet the tests play them as guesses
    // that count.
    _words->usableWords = "crane\nspeed\n";
    _words->dictionaryWords = "eerie\nlevel\nnanny\n";
    _engine.RunFrames(1);
  }

  // Plays `word` with the typed lines; returns what the terminal showed.
  std::string Play(const std::string& word, Difficulty difficulty, const std::string& typed,
                   bool& solved) {
    CurrentRoundInfo round{word, 6, difficulty, RoundType::Daily};
    std::istringstream in(typed);
    std::ostringstream out;
    TerminalRound terminal(round, *_words, _random, in, out);
    solved = terminal.Play();
    return out.str();
  }

  VirtualFrameClock _frames;
  Engine _engine{_frames};
  FakeClock _clock;
  ScriptedRandom _random;
  WordUtility* _words = nullptr;
};

TEST_F(TerminalRoundTest, RefusedGuessesUseNoTryAndTheWordIsFound) {
  bool solved = false;
  // ZZZZZ is in neither list and CRAN is a letter short, so both are refused.
  std::string shown = Play("CRANE", Difficulty::Medium, "zzzzz\ncran\nnanny\ncrane\n", solved);
  EXPECT_TRUE(solved);
  EXPECT_NE(shown.find("WORD NOT IN THE LIST!"), std::string::npos);
  EXPECT_NE(shown.find("THE WORD HAS 5 LETTERS!"), std::string::npos);
  // NANNY was the first try that counted, so CRANE is the second.
  EXPECT_NE(shown.find("SOLVED IN 2!"), std::string::npos) << shown;
}

TEST_F(TerminalRoundTest, SixMissesRevealTheWord) {
  // Starts as true so that the check below cannot pass on the initial value.
  bool solved = true;
  std::string shown =
      Play("SPEED", Difficulty::Medium, "eerie\nlevel\neerie\nlevel\neerie\nlevel\n", solved);
  EXPECT_FALSE(solved);
  EXPECT_NE(shown.find("THE WORD WAS SPEED"), std::string::npos) << shown;
}

TEST_F(TerminalRoundTest, EasyShowsTheFreeLetterAwayFromTheEnds) {
  // The range asked for is 1 up to but not including 4, so only R, A or N of CRANE can be shown.
  // The queued 2 picks the A. Typing "quit" ends the round unsolved.
  _random.Queue(2);
  bool solved = false;
  std::string shown = Play("CRANE", Difficulty::Easy, "quit\n", solved);
  EXPECT_FALSE(solved);
  ASSERT_EQ(_random.Requests().size(), 1u);
  EXPECT_EQ(_random.Requests()[0].minInclusive, 1);
  EXPECT_EQ(_random.Requests()[0].maxExclusive, 4);
  EXPECT_NE(shown.find(" A "), std::string::npos) << shown;
}

}  // namespace
}  // namespace zr
