/*
 * Turns each reason the game cannot start into a title, an explanation and the file or folder
 * concerned. The functions build text from their arguments alone and leave the disk untouched, so
 * they can be called at any point of a failed start. StoreOpenFailedProblem sorts the store's own
 * errors, and StatisticsFileProblem borrows its answers but withdraws the offer of a new game.
 * That offer is made for two cases, a missing game file and a damaged one. ProblemText flattens a
 * finished problem for plain output.
 */
#include "app/start_up_problem.h"

namespace zr {
namespace {

std::string FileDetail(const std::filesystem::path& file) { return "File: " + file.string(); }

std::string FolderDetail(const std::filesystem::path& folder) { return "Folder: " + folder.string(); }

}  // namespace

StartUpProblem DataFolderProblem(const std::filesystem::path& folder) {
  // The braces fill the struct by position: title, explanation, detail, offersNewGame. Reordering
  // its fields would need every return here changed with it.
  return {"NO PLACE TO KEEP YOUR GAME!",
          "The game could not make the folder it keeps your progress in. Check that it can be made there, or "
          "start the game with --data and a folder you may write to.",
          folder.empty() ? "" : FolderDetail(folder), false};
}

StartUpProblem AlreadyRunningProblem(const std::filesystem::path& folder) {
  // No new game is offered, because it would go into the very folder the other game is using.
  return {"THE GAME IS ALREADY RUNNING!",
          "Zirurize is already open on this device with the same data folder. Go on playing in that window, or "
          "close it and start the game again: two games on one folder would write over each other's progress.",
          FolderDetail(folder), false};
}

StartUpProblem WordFilesMissingProblem(const std::filesystem::path& folder) {
  return {"THE WORD LISTS ARE MISSING!",
          "The game's word lists (answers.txt and accepted.txt) could not be read. Reinstall the game, or start "
          "it with --assets and the folder that holds them.",
          FolderDetail(folder), false};
}

StartUpProblem WordListsEmptyProblem(const std::filesystem::path& folder, const std::string& reason) {
  // The caller's reason opens the explanation and another sentence follows it, so it should be a
  // full sentence with its own full stop.
  return {"THE WORD LISTS HAVE NO WORDS TO PLAY!",
          reason + " Put words of letters A-Z in the word files, one per line, or reinstall the game.",
          FolderDetail(folder), false};
}

StartUpProblem StoreFileMissingProblem(const std::filesystem::path& file) {
  // The last value is true: with no file at that place, a new one can be made there.
  return {"YOUR GAME FILE WAS NOT FOUND!",
          "This device has played before, but its game file is not where the game looked. If you moved or "
          "renamed it, put it back (or start the game with --store and its new place). Or start a new game in "
          "a new file there.",
          FileDetail(file), true};
}

StartUpProblem StatisticsFileProblem(const StoreOpenError& error, const std::filesystem::path& file) {
  // Every problem but a missing file has the same cause and cure here as in the game, so its text
  // is shared. A missing file needs its own text, since the game's version invites the player to
  // start a new one.
  if (error.problem != StoreOpenProblem::Missing) {
    StartUpProblem problem = StoreOpenFailedProblem(error, file);
    // Needed for a damaged file, which comes back with the offer switched on.
    problem.offersNewGame = false;
    return problem;
  }
  return {"THERE IS NO GAME FILE HERE!",
          "The statistics page reads a game file and never makes one. Start it with --store and the game file, "
          "or with --data and the folder that holds documents.db.",
          FileDetail(file), false};
}

StartUpProblem StoreOpenFailedProblem(const StoreOpenError& error, const std::filesystem::path& file) {
  // The switch names each problem and has no default, so a compiler that checks enum switches can
  // point out a newly added one. A value that matches no returning case reaches the general text
  // at the end.
  switch (error.problem) {
    case StoreOpenProblem::Missing: return StoreFileMissingProblem(file);
    case StoreOpenProblem::Damaged:
      // The player can go on without the old file, so the offer is on, and the text promises that
      // the damaged file is kept. Code that acts on the choice has to honour that.
      return {"YOUR GAME FILE IS DAMAGED!",
              "The game checked its file and found it damaged, so it did not open it and left it as it is. Put "
              "back a copy of the file if you have one, or start a new game: the damaged file is kept beside "
              "the new one.",
              FileDetail(file), true};
    case StoreOpenProblem::InUse:
      // The file itself may be in good order and only has to be released, so waiting is the advice
      // and no new game is offered.
      return {"YOUR GAME FILE IS LOCKED!",
              "Another program keeps the game's file locked. Close that program, or wait for it to finish, and "
              "start the game again.",
              FileDetail(file), false};
    case StoreOpenProblem::ReadOnly:
      return {"YOUR GAME FILE CANNOT BE CHANGED!",
              "The game can read its file but cannot write to it or to its folder, so nothing you play could "
              "be saved. Check that both may be written to, then start the game again.",
              FileDetail(file), false};
    case StoreOpenProblem::DiskFull:
      // A new game file would need room as well, so offering one would not help.
      return {"THE DISK IS FULL!",
              "There is no room to write the game's file. Free some space on the disk, then start the game "
              "again.",
              FileDetail(file), false};
    case StoreOpenProblem::CannotOpen:
      return {"YOUR GAME FILE CANNOT BE OPENED!",
              "The game has no access to its file, or the folder it should be in is gone. Check the file and "
              "its folder, then start the game again.",
              FileDetail(file), false};
    case StoreOpenProblem::Other: break;
  }
  // The one text that includes the store's own message, because nothing more exact is known about
  // the cause.
  return {"YOUR GAME FILE COULD NOT BE OPENED!",
          "Something went wrong opening the game's file (" + error.message +
              "). Start the game again; if it keeps happening, keep a copy of the file.",
          FileDetail(file), false};
}

StartUpProblem SeveralAccountsProblem(const std::vector<AccountUtility::LocalAccount>& accounts,
                                      const std::filesystem::path& file) {
  std::string names;
  for (const AccountUtility::LocalAccount& account : accounts) {
    // The separator is left out while the list is empty, so it comes between entries only:
    // accounts A1 and B2 give "A1 (Kari), B2 (Zoan)".
    names += (names.empty() ? "" : ", ") + account.id + " (" + account.displayName + ")";
  }
  const std::string count = std::to_string(accounts.size());
  // Needs at least one account, because the example command quotes the ID of the first; front() on
  // an empty vector is undefined.
  return {"WHICH PLAYER ARE YOU?",
          "This device no longer knows its player, and its game file holds " + count + " players: " + names +
              ". Start the game with --account and your ID (--account " + accounts.front().id +
              ", say), or with --new-account to make another player.",
          FileDetail(file), false};
}

StartUpProblem AccountNotFoundProblem(const std::string& id, const std::filesystem::path& file) {
  // The ID is repeated as it was given, so that a typing mistake shows.
  return {"ACCOUNT NOT FOUND!",
          "The game file holds no player " + id + ". Check the ID given with --account, or start the game "
          "without it.",
          FileDetail(file), false};
}

StartUpProblem RecordsUnreachableProblem(const std::filesystem::path& file) {
  // No new game is offered: the failure may pass, and the progress may still be in the file.
  return {"COULD NOT REACH YOUR RECORDS!",
          "The game file could not be read or written just now, so the game stopped rather than start over "
          "your progress. Start the game again; if this keeps happening, keep a copy of the file.",
          FileDetail(file), false};
}

std::string ProblemText(const StartUpProblem& problem) {
  std::string text = problem.title + "\n" + problem.explanation + "\n";
  // An empty detail adds no line, so the text has two parts instead of three and no blank line at
  // its end.
  if (!problem.detail.empty()) text += problem.detail + "\n";
  return text;
}

}  // namespace zr
