/*
 * Covers how word text becomes lists and how a word is chosen from them. Loading cuts the text
 * into pieces, trims and upper-cases them and keeps those of the right length made of A to Z; the
 * answer text fills the five- and six-letter lists, the accepted text the dictionary. A guess
 * passes if it stands in either. Daily choice indexes a list by the day count and challenge choice
 * by one random draw, so the order of the answer text decides the daily words.
 */
#include "words/word_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/testing/scripted_random.h"
#include "platform/testing/seeded_random.h"

namespace zr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Words = std::vector<std::string>;

TEST(WordListLoading, PiecesAreTrimmedUpperCasedAndFilteredByLength) {
  WordLists lists;
  // Accepted guesses keep five to seven letters: check-in gives CHECK and IN, and IN is dropped as
  // too short.
  lists.SaveDictionaryWords("  blanket  \r\nTREE\nshout\r\ncheck-in\nbanana\n\n");
  lists.SaveListOfWords("crane \r\n  Hello-world\nmagnets\nTREE\r\nbanana\r\n");

  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(lists.AllDictionaryWords(), (Words{"BLANKET", "SHOUT", "CHECK", "BANANA"}));
  EXPECT_EQ(lists.FiveLetterWords(), (Words{"CRANE", "HELLO", "WORLD"}));
  EXPECT_EQ(lists.SixLetterWords(), (Words{"BANANA"}));

  struct Query {
    const char* word;
    bool accepted;
  };
  const Query queries[] = {
      {"CRANE", true},     // answer only: accepted without being in the accepted file
      {"crane", false},    // matching is exact
      {"CRANE ", false},   // and character for character
      {"BLANKET", true},   // seven letters: a guess, never an answer
      {"MAGNETS", false},  // seven letters in the answer file: dropped
      {"TREE", false},     // four letters: dropped from both
      {"CHECK", true},     // "-" splits a line into pieces
      {"IN", false},
      {"HELLO", true},
      {"WORLD", true},
      {"", false},
  };
  for (const Query& q : queries) {
    EXPECT_EQ(lists.DoesWordExistInDictionary(std::string(q.word)), q.accepted)
        << "\"" << q.word << "\"";
  }
}

TEST(WordListLoading, LetterListFormJoinsTheCharacters) {
  WordLists lists;
  lists.SaveDictionaryWords("shout\n");
  lists.SaveListOfWords("");
  EXPECT_TRUE(lists.DoesWordExistInDictionary(std::vector<char>{'S', 'H', 'O', 'U', 'T'}));
  EXPECT_FALSE(lists.DoesWordExistInDictionary(std::vector<char>{'S', 'H', 'O', 'U'}));
  EXPECT_FALSE(lists.DoesWordExistInDictionary(std::vector<char>{'s', 'h', 'o', 'u', 't'}));
}

TEST(WordListLoading, DuplicatesStayInFileOrder) {
  WordLists lists;
  lists.SaveListOfWords("crane\nslate\ncrane\nCRANE\n");
  // Repeats keep their places because the daily choice goes by position; removing one would shift
  // the words of later days.
  EXPECT_THAT(lists.FiveLetterWords(), ElementsAre("CRANE", "SLATE", "CRANE", "CRANE"));
}

TEST(WordListLoading, LogsTheAnswerCounts) {
  LogCapture log;
  WordLists lists;
  lists.SaveDictionaryWords("shout\n");
  lists.SaveListOfWords("crane\nslate\nbanana\n");
  EXPECT_THAT(log.Lines(), ElementsAre("5 Letter Words: 2", "6 Letter Words: 1"));
}

TEST(WordListLoading, OnlyLettersAToZMakeWordsAndTheRestIsCountedInTheLog) {
  LogCapture log;
  WordLists lists;
  // A byte order mark, Windows line ends, an accented word (six bytes, five
  // letters), digits, an inner space and a tab-padded word.
  lists.SaveListOfWords("\xEF\xBB\xBF" "crane\r\nCAF\xC3\x89S\r\n12345\r\nCR ANE\r\n\tslate\t\r\n\r\nplanet\r\n");
  // The byte order mark is a literal of its own because a hex escape runs on through any hex
  // digits after it: joined to crane, \xBF would take in the c.
  lists.SaveDictionaryWords("\xEF\xBB\xBF" "shout\r\nsh0ut\r\n");

  EXPECT_THAT(lists.FiveLetterWords(), ElementsAre("CRANE", "SLATE"));
  // The accented word is six bytes long, so a length check on bytes alone would have let it in
  // here.
  EXPECT_THAT(lists.SixLetterWords(), ElementsAre("PLANET"));
  EXPECT_THAT(lists.AllDictionaryWords(), ElementsAre("SHOUT"));
  // The three are the accented word, the digits and CR ANE; the byte order mark and the blank line
  // do not count.
  EXPECT_TRUE(log.Contains("Answer file: 3 lines skipped")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("Accepted-guess file: 1 line skipped")) << ::testing::PrintToString(log.Lines());
}

TEST(WordListLoading, FilesThatLeaveADifficultyWithoutWordsAreNamed) {
  struct Case {
    const char* answers;
    const char* accepted;
    const char* mentions;  // nullptr: the files serve
  };
  const Case cases[] = {
      {"crane\nplanet\n", "slate\n", nullptr},
      {"planet\n", "slate\n", "five letters"},
      {"crane\n", "slate\n", "six letters"},
      {"CAF\xC3\x89S\nplanet\n", "slate\n", "five letters"},
      {"\xEF\xBB\xBF\r\n\r\n", "slate\n", "five letters"},
      {"crane\nplanet\n", "", "accepted-guess file"},
      {"crane\nplanet\n", "12345\n", "accepted-guess file"},
  };
  // What counts is the words left after loading: 12345 serves no better than an empty accepted
  // file, and an answer file holding just a byte order mark and blank lines has no five-letter
  // word.
  for (const Case& c : cases) {
    const std::optional<std::string> problem = MissingWordsProblem(c.answers, c.accepted);
    if (c.mentions == nullptr) {
      EXPECT_FALSE(problem) << c.answers << " / " << c.accepted << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem) << c.answers << " / " << c.accepted;
      EXPECT_NE(problem->find(c.mentions), std::string::npos) << *problem;
    }
  }
}

TEST(DaysSinceEpoch, CountsWholeCalendarDays) {
  struct Case {
    date::year_month_day day;
    int days;
  };
  using date::February;
  using date::March;
  // The last case is 730 days to 19 February 2024, ten more to the 29th and one to 1 March.
  const Case cases[] = {
      {date::year{2022} / February / 19, 0},
      {date::year{2022} / February / 20, 1},
      {date::year{2022} / February / 18, -1},
      {date::year{2023} / February / 19, 365},
      {date::year{2024} / February / 19, 730},
      {date::year{2024} / March / 1, 741},  // across 29 February 2024
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysSinceEpoch(c.day), c.days) << c.day;
  }
}

class WordChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (const std::string& w : kFives) text += w + "\n";
    for (const std::string& w : kSixes) text += w + "\n";
    _lists.SaveListOfWords(text);
  }

  const Words kFives{"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG"};
  const Words kSixes{"AAAAAA", "BBBBBB", "CCCCCC"};
  WordLists _lists;
};

TEST_F(WordChoice, DailyWordsWalkTheListsInStep) {
  struct Case {
    Difficulty difficulty;
    int days;
    std::string word;
  };
  // Easy reads the five-letter list 627 places ahead of Medium; on day 8 that is (4 + 8) % 7 = 5,
  // FFFFF.
  const int easy = 627 % 7;  // 4
  const Case cases[] = {
      {Difficulty::Medium, 0, kFives[0]},
      {Difficulty::Hard, 0, kSixes[0]},
      {Difficulty::Easy, 0, kFives[easy]},
      {Difficulty::Medium, 8, kFives[1]},
      {Difficulty::Easy, 8, kFives[(easy + 8) % 7]},
      {Difficulty::Hard, 4, kSixes[1]},
      // A device clock before the epoch still names an entry, walking back.
      {Difficulty::Medium, -1, kFives[6]},
      {Difficulty::Hard, -4, kSixes[2]},
      {static_cast<Difficulty>(7), 0, ""},
  };
  // For days before the epoch the index has to wrap upwards: -4 over three words is 2, while the %
  // operator alone gives -1.
  for (const Case& c : cases) {
    EXPECT_EQ(_lists.GetDailyWordByDifficulty(c.difficulty, c.days), c.word)
        << "difficulty " << static_cast<int>(c.difficulty) << ", day " << c.days;
  }
}

TEST_F(WordChoice, ChallengeWordIsOneUniformDrawOverTheDifficultysList) {
  ScriptedRandom random;
  random.Queue(5);
  random.Queue(6);
  random.Queue(2);
  EXPECT_EQ(_lists.GetChallengeWordByDifficult(Difficulty::Easy, random), kFives[5]);
  EXPECT_EQ(_lists.GetChallengeWordByDifficult(Difficulty::Medium, random), kFives[6]);
  EXPECT_EQ(_lists.GetChallengeWordByDifficult(Difficulty::Hard, random), kSixes[2]);
  EXPECT_EQ(_lists.GetChallengeWordByDifficult(static_cast<Difficulty>(7), random), "");
  using Request = ScriptedRandom::Request;
  // The upper bound is exclusive, so 6 is the highest draw for seven words. The unknown difficulty
  // asked for no draw.
  EXPECT_THAT(random.Requests(), ElementsAre(Request{0, 7}, Request{0, 7}, Request{0, 3}));
}

TEST_F(WordChoice, ChallengeDrawsReplayWithTheSameSeed) {
  SeededRandom first(42);
  SeededRandom second(42);
  // Drawn from directly, so the three generators stay in step only if each choice makes exactly
  // one draw.
  SeededRandom reference(42);
  for (int i = 0; i < 20; ++i) {
    const std::string word = _lists.GetChallengeWordByDifficult(Difficulty::Medium, first);
    EXPECT_EQ(word, _lists.GetChallengeWordByDifficult(Difficulty::Medium, second));
    EXPECT_EQ(word, kFives[static_cast<std::size_t>(reference.Range(0, 7))]);
  }
}

// Death in debug builds; the empty word in release builds.
TEST(WordChoiceDeathTest, AnEmptyAnswerListYieldsNoWord) {
  WordLists lists;
  lists.SaveListOfWords("banana\n");
  std::string word = "unset";
  EXPECT_DEBUG_DEATH(word = lists.GetDailyWordByDifficulty(Difficulty::Medium, 0),
                     "Start-up checks the word files");
#ifdef NDEBUG
  // Checked in release builds only, because a debug build runs the call in a child process and
  // word here keeps its old value.
  EXPECT_EQ(word, "");
#endif
  EXPECT_THAT(lists.FiveLetterWords(), IsEmpty());
}

}  // namespace
}  // namespace zr
