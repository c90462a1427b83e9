/*
 * Drives the start-up error screen on a bare engine. The fixture builds the screen from a problem
 * value, reads its labels by object path and collects what the screen reports through its
 * callback. The screen tests then tap buttons or publish Enter and compare the collected choices.
 * The last test needs no engine: it checks the words made for the different store problems
 * directly.
 */
#include "app/start_up_error_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/text_label.h"

namespace zr {
namespace {

class StartUpErrorScreenTest : public ::testing::Test {
 protected:
  // The callback appends instead of overwriting, so a choice reported twice shows up as a second
  // element. One frame runs before a test looks at the screen.
  GameObject& Show(const StartUpProblem& problem) {
    GameObject& root = CreateStartUpErrorScreen(engine, problem, [this](StartUpChoice c) { choices.push_back(c); });
    engine.RunFrames(1);
    return root;
  }
  // Returns a marker text when the object or its label is absent, so the test fails with a
  // readable value instead of dereferencing null.
  std::string Text(const char* path) {
    GameObject* object = engine.Find(path);
    if (object == nullptr) return "<none>";
    auto* label = object->GetComponent<TextLabel>();
    return label != nullptr ? label->Text() : "<no label>";
  }

  // Must stay above `engine`, whose initializer uses it: members are built in the order they are
  // declared.
  VirtualFrameClock clock;
  Engine engine{clock};
  std::vector<StartUpChoice> choices;
};

TEST_F(StartUpErrorScreenTest, ShowsTheProblemAndTakesOneChoice) {
  Show(StoreOpenFailedProblem({StoreOpenProblem::Damaged, "malformed"}, "/games/documents.db"));
  EXPECT_EQ(Text("StartUpError/Page/Title"), "YOUR GAME FILE IS DAMAGED!");
  EXPECT_NE(Text("StartUpError/Page/Explanation").find("start a new game"), std::string::npos);
  EXPECT_NE(Text("StartUpError/Page/Detail").find("documents.db"), std::string::npos);
  EXPECT_EQ(Text("StartUpError/Page/NewGame/label"), "START A NEW GAME HERE");
  EXPECT_EQ(Text("StartUpError/Page/Quit/label"), "QUIT");

  ASSERT_TRUE(engine.Events().Tap(*engine.Find("StartUpError/Page/NewGame")));
  // Enter and the Quit tap both come after the choice is made. The Quit button must still accept
  // its tap, so the single entry in `choices` shows that the screen dropped the later input, not
  // that there was nothing left to press.
  engine.Keys().Publish({KeyKind::Enter, 0});
  ASSERT_TRUE(engine.Events().Tap(*engine.Find("StartUpError/Page/Quit")));
  EXPECT_EQ(choices, std::vector<StartUpChoice>{StartUpChoice::NewGame}) << "the first choice only";
}

TEST_F(StartUpErrorScreenTest, EnterQuitsAndOnlyQuitIsOfferedWhereANewGameWouldNotHelp) {
  Show(StoreOpenFailedProblem({StoreOpenProblem::InUse, "locked"}, "/games/documents.db"));
  EXPECT_EQ(engine.Find("StartUpError/Page/NewGame"), nullptr);
  // Here Enter is the first input, so it must count, and it means Quit.
  engine.Keys().Publish({KeyKind::Enter, 0});
  EXPECT_EQ(choices, std::vector<StartUpChoice>{StartUpChoice::Quit});
}

TEST_F(StartUpErrorScreenTest, ALongPathIsBrokenIntoLinesAtItsSlashes) {
  const std::string path = "/home/a-player-with-a-long-name/.local/share/zirurize/saved-games/documents.db";
  Show(StoreOpenFailedProblem({StoreOpenProblem::ReadOnly, ""}, path));
  const std::string detail = Text("StartUpError/Page/Detail");
  EXPECT_NE(detail.find('\n'), std::string::npos) << detail;
  std::string joined = detail;
  // Taking the line breaks out must give back the exact path, so wrapping may only insert breaks
  // and may not drop or replace a character.
  std::erase(joined, '\n');
  EXPECT_EQ(joined, "File: " + path);
}

// Every way the store can fail to open has its own words, names the file,
// and offers a new game only where one helps: a missing or damaged file.
TEST(StartUpProblemTest, EachStoreProblemSaysWhatToDo) {
  const StoreOpenProblem problems[] = {StoreOpenProblem::Missing,  StoreOpenProblem::Damaged,
                                       StoreOpenProblem::InUse,    StoreOpenProblem::ReadOnly,
                                       StoreOpenProblem::DiskFull, StoreOpenProblem::CannotOpen,
                                       StoreOpenProblem::Other};
  std::vector<std::string> titles;
  for (StoreOpenProblem kind : problems) {
    // The reason text is the same for the whole list, so titles that differ do so because of the
    // kind alone.
    const StartUpProblem problem = StoreOpenFailedProblem({kind, "disk I/O error"}, "/games/documents.db");
    EXPECT_FALSE(problem.explanation.empty());
    EXPECT_EQ(problem.detail, "File: /games/documents.db");
    EXPECT_EQ(problem.offersNewGame, kind == StoreOpenProblem::Missing || kind == StoreOpenProblem::Damaged)
        << problem.title;
    // Compares with the titles gathered so far, which covers each pair of kinds once.
    for (const std::string& title : titles) EXPECT_NE(title, problem.title);
    titles.push_back(problem.title);
  }
}

}  // namespace
}  // namespace zr
