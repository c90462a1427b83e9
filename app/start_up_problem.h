#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account_utility.h"
#include "platform/store/store_open_error.h"

namespace zr {

// What stops the game from starting, in words a player can act on: what
// happened and what to do, shown on the start-up error screen (and written
// to standard error).
struct StartUpProblem {
  std::string title;        // upper case, like the game's other messages
  std::string explanation;  // what happened and what to do
  std::string detail;       // the file or folder concerned; may be empty
  // The screen offers "START A NEW GAME HERE" beside "QUIT".
  bool offersNewGame = false;
};

StartUpProblem DataFolderProblem(const std::filesystem::path& folder);
// Another game holds the data folder's lock.
StartUpProblem AlreadyRunningProblem(const std::filesystem::path& folder);
StartUpProblem WordFilesMissingProblem(const std::filesystem::path& folder);
StartUpProblem WordListsEmptyProblem(const std::filesystem::path& folder, const std::string& reason);
// The preferences name an account, but the game file is not there.
StartUpProblem StoreFileMissingProblem(const std::filesystem::path& file);
StartUpProblem StoreOpenFailedProblem(const StoreOpenError& error, const std::filesystem::path& file);
// The statistics page on a game file that cannot be read: it makes no file
// and offers no new game.
StartUpProblem StatisticsFileProblem(const StoreOpenError& error, const std::filesystem::path& file);

// The game file's accounts of this device, when "ACCOUNT_ID" names none of them.
StartUpProblem SeveralAccountsProblem(const std::vector<AccountUtility::LocalAccount>& accounts,
                                      const std::filesystem::path& file);
// --account named an ID the game file does not hold.
StartUpProblem AccountNotFoundProblem(const std::string& id, const std::filesystem::path& file);
// A read of the player's documents failed (or an account could not be made).
StartUpProblem RecordsUnreachableProblem(const std::filesystem::path& file);

// The whole problem as lines of plain text.
std::string ProblemText(const StartUpProblem& problem);

}  // namespace zr
