/*
 * Tests the word service as a component of a running engine: it registers itself on creation,
 * loads its two texts on the first frame and clears its registration after being destroyed. The
 * day number comes from the clock's local date and selects the daily word; challenge words use the
 * injected random source. A second fixture feeds the service the real word files and pins their
 * daily words, then checks the files themselves.
 */
#include "words/word_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/scripted_random.h"

namespace zr {
namespace {

using namespace std::chrono_literals;
using date::February;

// Joins a calendar day and a time of day without a time zone, so a case states the wall clock
// directly.
LocalTime LocalAt(date::year_month_day day, std::chrono::seconds timeOfDay) {
  return LocalTime{date::local_days{day} + timeOfDay};
}

// One service object, as the start-up scene builds it.
class WordUtilityTest : public ::testing::Test {
 protected:
  WordUtility& AddService(std::string usable, std::string dictionary) {
    GameObject& object = _engine.CreateObject("WordUtility");
    _engine.DontDestroyOnLoad(object);
    WordUtility& words = object.AddComponent<WordUtility>(_clock, _random);
    // Both texts are set before the caller runs a frame, because loading reads them then.
    words.usableWords = std::move(usable);
    words.dictionaryWords = std::move(dictionary);
    return words;
  }

  VirtualFrameClock _frames;
  Engine _engine{_frames};
  FakeClock _clock;
  ScriptedRandom _random;
};

TEST_F(WordUtilityTest, RegistersWhenCreatedLoadsWhenFirstRunAndUnregistersWhenDestroyed) {
  WordUtility& words = AddService("crane\nbanana\n", "shout\n");
  EXPECT_EQ(WordUtility::Instance, &words);
  EXPECT_FALSE(words.DoesWordExistInDictionary("SHOUT"));  // nothing loaded before Start

  // Opened before the frame that loads the words, so their counts are caught.
  LogCapture log;
  _engine.RunFrames(1);
  EXPECT_TRUE(words.DoesWordExistInDictionary("SHOUT"));
  EXPECT_TRUE(words.DoesWordExistInDictionary(std::vector<char>{'C', 'R', 'A', 'N', 'E'}));
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre("5 Letter Words: 1", "6 Letter Words: 1"));

  // The registration is checked after another frame, which gives the engine its turn to remove the
  // object.
  Destroy(words.gameObject());
  _engine.RunFrames(1);
  EXPECT_EQ(WordUtility::Instance, nullptr);
}

TEST_F(WordUtilityTest, DailyWordFollowsTheLocalDateAcrossMidnight) {
  WordUtility& words = AddService("first\nsecond\nthird\nforth\n", "");
  _engine.RunFrames(1);

  struct Case {
    const char* zone;
    LocalTime local;
    int days;
    const char* medium;
  };
  // The three five-letter answers are FIRST, THIRD and FORTH; SECOND has six letters, so day 1 is
  // THIRD and day 3 wraps to FIRST. 23:59:59 in New York is already 04:59:59 UTC on the 20th, and
  // midnight in Auckland is still 11:00 UTC on the 19th.
  const Case cases[] = {
      // Behind UTC: the UTC date has turned, the local one has not.
      {"America/New_York", LocalAt(date::year{2022} / February / 19, 23h + 59min + 59s), 0, "FIRST"},
      {"America/New_York", LocalAt(date::year{2022} / February / 20, 0s), 1, "THIRD"},
      // Ahead of UTC: the local date has turned first.
      {"Pacific/Auckland", LocalAt(date::year{2022} / February / 19, 23h + 59min + 59s), 0, "FIRST"},
      {"Pacific/Auckland", LocalAt(date::year{2022} / February / 20, 0s), 1, "THIRD"},
      {"UTC", LocalAt(date::year{2022} / February / 22, 12h), 3, "FIRST"},
  };
  for (const Case& c : cases) {
    _clock.SetTimeZone(c.zone);
    _clock.SetLocalNow(c.local);
    EXPECT_EQ(words.GetDaysSince(), c.days) << c.zone << " " << c.local;
    EXPECT_EQ(words.GetDailyWordByDifficulty(Difficulty::Medium), c.medium)
        << c.zone << " " << c.local;
  }
}

TEST_F(WordUtilityTest, ChallengeWordsComeFromTheInjectedRandom) {
  WordUtility& words = AddService("first\nthird\nforth\nsecond\n", "");
  _engine.RunFrames(1);
  // Medium takes the 2 and Hard the 0; the two calls with an unknown difficulty get an empty word,
  // and no draw is queued for them.
  _random.Queue(2);
  _random.Queue(0);
  EXPECT_EQ(words.GetChallengeWordByDifficult(Difficulty::Medium), "FORTH");
  EXPECT_EQ(words.GetChallengeWordByDifficult(Difficulty::Hard), "SECOND");
  EXPECT_EQ(words.GetChallengeWordByDifficult(static_cast<Difficulty>(7)), "");
  EXPECT_EQ(words.GetDailyWordByDifficulty(static_cast<Difficulty>(7)), "");
  EXPECT_TRUE(_random.AllUsed());
}

// The shipped answer order is the daily sequence every player sees: these
// pins fail when a regenerated answer file would change days already played.
class ShippedWordFiles : public WordUtilityTest {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = std::filesystem::path(ZIRURIZE_SOURCE_DIR) / "assets/words";
    std::optional<std::string> answers = ReadWordFile(folder / "answers.txt");
    std::optional<std::string> accepted = ReadWordFile(folder / "accepted.txt");
    // A fatal failure in SetUp keeps the test body from running, and it returns before the
    // optionals are read.
    ASSERT_TRUE(answers && accepted) << "word files missing under " << folder;
    _answersText = *answers;
    _acceptedText = *accepted;
  }

  std::string _answersText;
  std::string _acceptedText;
};

TEST_F(ShippedWordFiles, PinnedDailyWords) {
  WordUtility& words = AddService(_answersText, _acceptedText);
  _engine.RunFrames(1);

  struct Case {
    date::year_month_day day;
    const char* easy;
    const char* medium;
    const char* hard;
  };
  // The first row is day 0, so PIZZA and SANITY must be the first five- and six-letter answers;
  // the second is day 1768.
  const Case cases[] = {
      {date::year{2022} / February / 19, "ANGST", "PIZZA", "SANITY"},
      {date::year{2026} / date::December / 23, "PUSHY", "TIGHT", "ATTACK"},
      {date::year{2031} / date::June / 1, "DUMMY", "GOOSE", "BRUTAL"},
  };
  _clock.SetTimeZone("Europe/Berlin");
  for (const Case& c : cases) {
    _clock.SetLocalNow(LocalAt(c.day, 9h));
    EXPECT_EQ(words.GetDailyWordByDifficulty(Difficulty::Easy), c.easy) << c.day;
    EXPECT_EQ(words.GetDailyWordByDifficulty(Difficulty::Medium), c.medium) << c.day;
    EXPECT_EQ(words.GetDailyWordByDifficulty(Difficulty::Hard), c.hard) << c.day;
  }
}

TEST_F(ShippedWordFiles, EveryAnswerIsAPlainDistinctWordOfTheAcceptedFile) {
  WordLists answers;
  answers.SaveListOfWords(_answersText);
  // A separate object, because a lookup also accepts answer words: with both files in one, the
  // accepted.txt check could not fail.
  WordLists accepted;
  accepted.SaveDictionaryWords(_acceptedText);

  std::set<std::string> seen;
  std::size_t lines = 0;
  for (char c : _answersText) lines += c == '\n' ? 1 : 0;
  // A skipped or blank line leaves fewer words than newlines, and a last word without its newline
  // leaves one more.
  EXPECT_EQ(answers.FiveLetterWords().size() + answers.SixLetterWords().size(), lines)
      << "every line of the answer file is a five- or six-letter word";
  for (const auto* list : {&answers.FiveLetterWords(), &answers.SixLetterWords()}) {
    for (const std::string& word : *list) {
      EXPECT_TRUE(std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; }))
          << word;
      EXPECT_TRUE(seen.insert(word).second) << word << " stands twice in the answer file";
      EXPECT_TRUE(accepted.DoesWordExistInDictionary(word)) << word << " is not in accepted.txt";
    }
  }
}

}  // namespace
}  // namespace zr
