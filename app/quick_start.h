#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "app/start_up_problem.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"
#include "common/difficulty.h"
#include "common/round_type.h"

namespace zr {

// Which play screen rounds open on.
enum class Board { Tiles, Grid };

// A round to start: the command line's, or the round picker's.
struct RoundRequest {
  RoundType type = RoundType::Daily;
  Difficulty difficulty = Difficulty::Medium;
  Board board = Board::Tiles;
};

struct QuickStartOptions {
  // The name of an account made here.
  std::string displayName = "PLAYER";
  // Started once the player's records are loaded; none: the round picker.
  std::optional<RoundRequest> request;
  // Make another account even though the game file holds one.
  bool newAccount = false;
  // Play as this account (an ID of the game file), whatever "ACCOUNT_ID" says.
  std::string accountID;
  // The game file, named in the messages.
  std::filesystem::path storeFile;
  // Ends the program (the error screen's QUIT).
  std::function<void()> quit;
};

// The desktop program's first screen until a login page exists: signs this
// device in to its account, or creates one under `displayName` (with its
// leaderboard rows, friends list and empty records, as registration does),
// waits for the account and both records documents, then opens the
// requested round or, without one, the round picker.
//
// Which account: the one "ACCOUNT_ID" names. Where that is empty, no ID, or
// names no account of this game file (a lost or damaged preferences file,
// a game file from elsewhere), it never makes a second account unasked: it
// goes on with the one account the file keeps for this device, or, with
// several, names them and stops on the error screen; only a file without
// accounts gets a new one. `newAccount` makes one regardless; `accountID`
// chooses one. A failed read stops on the error screen too, so nothing is
// created over an account the store could not reach.
class QuickStart : public Component {
 public:
  explicit QuickStart(QuickStartOptions options) : _options(std::move(options)) {}

  Handle<TextLabel> status;

  void Start() override;

 private:
  void LogIn();
  void AfterLoginFailed();
  void FindAccountOfThisDevice();
  void ChooseFrom(const std::vector<AccountUtility::LocalAccount>& accounts);
  void CreateAccount();
  void LoadRecords();
  void CountLoad();
  void ShowStatus(const std::string& text);
  void Stop(const StartUpProblem& problem);
  void Proceed();

  QuickStartOptions _options;
  int _loaded = 0;
  bool _searchedDevice = false;
  // "ACCOUNT_ID" before `accountID` was tried.
  std::string _pointerBefore;
  bool _stopped = false;
};

// Builds the start-up screen: the game's name, a status line and QuickStart.
QuickStart& CreateQuickStartScreen(Engine& engine, QuickStartOptions options);

}  // namespace zr
