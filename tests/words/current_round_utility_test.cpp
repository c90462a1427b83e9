/*
 * Checks that starting a daily or challenge round publishes a record holding the word, the six
 * guesses, the difficulty and the round type. The fixture puts a word service and a round service
 * on one object, and a first engine frame loads the words before a test body runs. Daily rounds
 * take their word from the fake clock's date, challenge rounds from a draw queued in advance.
 * Readers get the record through a shared pointer, so a later round leaves a record they hold
 * unchanged.
 */
#include "words/current_round_utility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/scripted_random.h"
#include "words/word_utility.h"

namespace zr {
namespace {

// The two services on one object that survives scene loads, loaded on the
// epoch day with four five-letter and three six-letter answers.
class CurrentRoundUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _clock.SetLocalNow(LocalTime{date::local_days{date::year{2022} / date::February / 19}});
    GameObject& services = _engine.CreateObject("Services");
    _engine.DontDestroyOnLoad(services);
    _words = &services.AddComponent<WordUtility>(_clock, _random);
    // The text has to be in place before the frame below, which is when the words are loaded.
    // Split by length in file order it gives CRANE, SLATE, SHOUT, PRIDE and BANANA, CHERRY,
    // LEMONS.
    _words->usableWords = "crane\nbanana\nslate\ncherry\nshout\nlemons\npride\n";
    _rounds = &services.AddComponent<CurrentRoundUtility>();
    _engine.RunFrames(1);
  }

  // Declared before the engine, which is built from it and must be destroyed first.
  VirtualFrameClock _frames;
  Engine _engine{_frames};
  FakeClock _clock;
  ScriptedRandom _random;
  WordUtility* _words = nullptr;
  CurrentRoundUtility* _rounds = nullptr;
};

TEST_F(CurrentRoundUtilityTest, RegistersAndStartsWithoutARound) {
  EXPECT_EQ(CurrentRoundUtility::Instance, _rounds);
  EXPECT_EQ(_rounds->GetCurrentRoundInfo(), nullptr);
  Destroy(_rounds->gameObject());
  _engine.RunFrames(1);
  EXPECT_EQ(CurrentRoundUtility::Instance, nullptr);
}

TEST_F(CurrentRoundUtilityTest, EveryRoundIsTheRequestedOneWithSixGuesses) {
  struct Case {
    RoundType type;
    Difficulty difficulty;
    int draw;  // challenge rounds only
    const char* word;
  };
  const Case cases[] = {
      {RoundType::Daily, Difficulty::Easy, 0, "PRIDE"},  // 627 % 4 = 3
      {RoundType::Daily, Difficulty::Medium, 0, "CRANE"},
      {RoundType::Daily, Difficulty::Hard, 0, "BANANA"},
      {RoundType::Challenge, Difficulty::Easy, 1, "SLATE"},
      {RoundType::Challenge, Difficulty::Medium, 2, "SHOUT"},
      {RoundType::Challenge, Difficulty::Hard, 1, "CHERRY"},
  };
  for (const Case& c : cases) {
    if (c.type == RoundType::Daily) {
      _rounds->StartDailyRound(c.difficulty);
    } else {
      // Queued before the call, because starting a challenge round draws its word at once: draw 2
      // on the five-letter list picks SHOUT.
      _random.Queue(c.draw);
      _rounds->StartChallengeRound(c.difficulty);
    }
    const std::shared_ptr<const CurrentRoundInfo> info = _rounds->GetCurrentRoundInfo();
    ASSERT_NE(info, nullptr);
    const std::string label = "type " + std::to_string(static_cast<int>(c.type)) +
                              ", difficulty " + std::to_string(static_cast<int>(c.difficulty));
    EXPECT_EQ(info->CurrentWord, c.word) << label;
    EXPECT_EQ(info->Guesses, 6) << label;
    EXPECT_EQ(info->Difficulty, c.difficulty) << label;
    EXPECT_EQ(info->RoundType, c.type) << label;
  }
}

TEST_F(CurrentRoundUtilityTest, EachCallReplacesTheRecordWhileABoardKeepsItsOwn) {
  _rounds->StartDailyRound(Difficulty::Hard);
  // Holding this pointer keeps the first record alive while two later rounds take its place in the
  // service.
  const std::shared_ptr<const CurrentRoundInfo> playing = _rounds->GetCurrentRoundInfo();

  _random.Queue(2);
  _rounds->StartChallengeRound(Difficulty::Medium);
  _rounds->StartDailyRound(Difficulty::Medium);

  const std::shared_ptr<const CurrentRoundInfo> next = _rounds->GetCurrentRoundInfo();
  EXPECT_EQ(next->CurrentWord, "CRANE");
  EXPECT_EQ(next->RoundType, RoundType::Daily);
  EXPECT_EQ(next->Difficulty, Difficulty::Medium);
  EXPECT_EQ(_rounds->GetCurrentRoundInfo(), next) << "the record itself, not a copy";
  EXPECT_EQ(playing->CurrentWord, "BANANA");
  EXPECT_EQ(playing->Difficulty, Difficulty::Hard);
}

TEST_F(CurrentRoundUtilityTest, ChallengeRoundLogsItsWord) {
  // Capture begins after SetUp has loaded the words, so the word counts logged at loading do not
  // reach the exact match below.
  LogCapture log;
  _random.Queue(1);
  _rounds->StartChallengeRound(Difficulty::Hard);
  _rounds->StartChallengeRound(static_cast<Difficulty>(7));
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre("CURRENT WORD: CHERRY", "CURRENT WORD: "));
  EXPECT_EQ(_rounds->GetCurrentRoundInfo()->CurrentWord, "");
  EXPECT_EQ(_rounds->GetCurrentRoundInfo()->Guesses, 6);
  EXPECT_TRUE(_random.AllUsed()) << "no draw for a difficulty outside the three";
}

}  // namespace
}  // namespace zr
