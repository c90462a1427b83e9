// A store file the game cannot use is refused at open with the kind of
// problem a player can act on, and a file that exists is left as it was.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/sqlite_document_store.h"
#include "store_test_support.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr::store_test {
namespace {

namespace fs = std::filesystem;

// Gives failed comparisons a readable word instead of a number. The switch has no default, so
// compilers that check enum switches can warn when a new problem is left out; a value outside the
// enum gives a question mark.
const char* Name(StoreOpenProblem problem) {
  switch (problem) {
    case StoreOpenProblem::Missing: return "Missing";
    case StoreOpenProblem::Damaged: return "Damaged";
    case StoreOpenProblem::InUse: return "InUse";
    case StoreOpenProblem::ReadOnly: return "ReadOnly";
    case StoreOpenProblem::DiskFull: return "DiskFull";
    case StoreOpenProblem::CannotOpen: return "CannotOpen";
    case StoreOpenProblem::Other: return "Other";
  }
  return "?";
}

// Gives each test its own folder and file path, a way to make a valid store file, and an open that
// returns the error as a value.
class SqliteOpenProblems : public testing::Test {
 protected:
  fs::path File() const { return folder.Path() / "documents.db"; }

  // A store file holding documents, closed again.
  void MakeStoreFile() {
    auto store = OpenSqlite(queue, File().string());
    for (int i = 0; i < 200; ++i) store->Set("AccountInfo", "ID" + std::to_string(i), {{"Coins", i}});
    // The sets carry no completions. The Get is queued after them, so its callback is used as the
    // sign that they have been worked through and the store can be closed.
    bool done = false;
    store->Get("AccountInfo", "ID0", [&](StoreStatus, const DocumentSnapshot&) { done = true; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return done; }));
    store.reset();
    // Moves what is still in the write-ahead log into the main file and empties the log. Tests
    // that read or damage the main file's bytes depend on the documents being there.
    ASSERT_TRUE(ExecuteSql(File().string(), "PRAGMA wal_checkpoint(TRUNCATE)"));
  }

  // Opens with short waits; nullopt when the open succeeded.
  std::optional<StoreOpenError> OpenFails(bool create = true) {
    SqliteStoreOptions options;
    options.path = File().string();
    options.schema = TestSchema();
    // Keeps the test of a locked file short, since Open waits this long for a lock before it gives
    // up.
    options.busyTimeout = std::chrono::milliseconds(100);
    options.createIfMissing = create;
    StoreOpenError error;
    auto store = SqliteDocumentStore::Open(queue, options, &error);
    // A successful open gives nullopt, so EXPECT_FALSE(OpenFails()) means that the file opened.
    // The store is closed again on return.
    if (store != nullptr) return std::nullopt;
    return error;
  }

  void ExpectProblem(StoreOpenProblem expected, const std::optional<StoreOpenError>& error) {
    ASSERT_TRUE(error) << "the file was opened";
    // One side is made a std::string so that the texts are compared; two const char pointers would
    // be compared by address.
    EXPECT_EQ(Name(error->problem), std::string(Name(expected))) << error->message;
    EXPECT_FALSE(error->message.empty());
  }

  TempFolder folder;
  MainThreadQueue queue;
};

TEST_F(SqliteOpenProblems, AMissingFileIsNotCreatedWhenTheCallerSaysSo) {
  ExpectProblem(StoreOpenProblem::Missing, OpenFails(false));
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(OpenFails(true)) << "and is created when asked";
}

TEST_F(SqliteOpenProblems, AFileThatIsNoDatabaseIsDamagedAndKept) {
  // These bytes lack the header text that a SQLite file begins with.
  WriteBytes(File(), std::string(8192, 'x'));
  ExpectProblem(StoreOpenProblem::Damaged, OpenFails());
  EXPECT_EQ(ReadBytes(File()), std::string(8192, 'x'));
}

TEST_F(SqliteOpenProblems, APageDamagedInsideAValidFileIsFoundByTheCheckAndKept) {
  MakeStoreFile();
  std::string bytes = ReadBytes(File());
  // More than four pages of 4096 bytes are needed so that the third, bytes 8192 to 12287, lies
  // inside the file. The bytes written there run 0, 37, 74 and so on, while the first page with
  // the header is untouched.
  ASSERT_GT(bytes.size(), 4u * 4096);
  // The header stays valid; a table page in the middle is garbage.
  for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 37);
  WriteBytes(File(), bytes);
  ExpectProblem(StoreOpenProblem::Damaged, OpenFails());
  EXPECT_EQ(ReadBytes(File()), bytes) << "nothing was written to the damaged file";
}

TEST_F(SqliteOpenProblems, AFileAnotherProgramKeepsLockedIsInUse) {
  MakeStoreFile();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once. A plain BEGIN would lock nothing until its first statement,
  // and the open below would succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ExpectProblem(StoreOpenProblem::InUse, OpenFails());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(OpenFails()) << "usable once the other program lets go";
}

TEST_F(SqliteOpenProblems, AFileThatCannotBeWrittenIsReadOnly) {
  MakeStoreFile();
  // The store file is made first, as it could not be written once the lock is on.
  const LockedFile locked(File());
  if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a file immutable";
  ExpectProblem(StoreOpenProblem::ReadOnly, OpenFails());
}

TEST_F(SqliteOpenProblems, AFolderThatRefusesTheJournalFilesIsReadOnly) {
  MakeStoreFile();
  // SQLite creates its -wal and -shm files beside the database, so a folder that takes no new
  // files stops the open even though the database file is there.
  const LockedFolder locked(folder.Path());
  if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a folder immutable";
  ExpectProblem(StoreOpenProblem::ReadOnly, OpenFails());
}

TEST_F(SqliteOpenProblems, AFolderThatIsGoneCannotBeOpened) {
  SqliteStoreOptions options;
  options.path = (folder.Path() / "gone" / "documents.db").string();
  StoreOpenError error;
  EXPECT_EQ(SqliteDocumentStore::Open(queue, options, &error), nullptr);
  EXPECT_EQ(Name(error.problem), std::string("CannotOpen")) << error.message;
}

// A file-size limit stands in for a full disk: writes past it fail.
TEST_F(SqliteOpenProblems, NoRoomToWriteIsADiskFull) {
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that SQLite can report.
  auto handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  // Lowers the soft limit alone; an unprivileged process could not raise the hard one again.
  limited.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &limited);
  // The limit applies to the whole process, so the result is kept and the old limit and handler
  // are restored before the check.
  const std::optional<StoreOpenError> error = OpenFails();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, handler);
  ExpectProblem(StoreOpenProblem::DiskFull, error);
}

TEST_F(SqliteOpenProblems, AFileMovedAsideTakesItsJournalsAlongAndLeavesRoomForANewOne) {
  WriteBytes(File(), std::string(8192, 'x'));
  WriteBytes(File().string() + "-wal", "journal");
  std::string error;
  // SQLite finds a journal by the database's name, so one left behind would be taken as belonging
  // to the new file made under that name.
  const std::optional<std::string> aside = SqliteDocumentStore::MoveFileAside(File().string(), ".damaged-1", &error);
  ASSERT_TRUE(aside) << error;
  EXPECT_EQ(*aside, File().string() + ".damaged-1");
  EXPECT_EQ(ReadBytes(*aside), std::string(8192, 'x'));
  EXPECT_EQ(ReadBytes(*aside + "-wal"), "journal");
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(File().string() + "-wal"));
  EXPECT_FALSE(OpenFails()) << "a new store opens in its place";

  // The open above has created a new file at the old path, so this move fails because its target
  // exists, not because there is nothing to move.
  WriteBytes(File().string() + ".damaged-2", "taken");
  EXPECT_FALSE(SqliteDocumentStore::MoveFileAside(File().string(), ".damaged-2", &error)) << "never over another file";
  EXPECT_EQ(ReadBytes(File().string() + ".damaged-2"), "taken");
}

}  // namespace
}  // namespace zr::store_test
