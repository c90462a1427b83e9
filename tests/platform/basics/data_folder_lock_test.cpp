/*
 * Checks that one process at a time can hold the lock on a data folder, that the lock ends with
 * its holder, and that a refusal is explained. Real child processes are forked for this: one side
 * holds the lock while SecondStart tries for it in a child and passes the outcome back as an exit
 * code.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/data_folder_lock.h"
#include "tests/platform/basics/temp_folder.h"

namespace zr {
namespace {

// What a second game started on `folder` finds, run in a forked process as a
// second start would be: 0 it got the lock, 1 the game runs elsewhere, 2 no
// lock at all.
int SecondStart(const std::filesystem::path& folder) {
  // The child leaves through _exit, so its copies of the parent's objects, such as a held lock or
  // a temporary folder, are not destroyed there.
  const pid_t child = ::fork();
  if (child == 0) {
    DataFolderLockAttempt attempt = DataFolderLock::Acquire(folder);
    ::_exit(attempt.lock ? 0 : attempt.heldElsewhere ? 1 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which matches none of the three outcomes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderLockTest, ASecondStartOnTheSameFolderFindsTheGameRunning) {
  const TempFolder folder;
  const TempFolder other;
  // Held in an optional so that reset can destroy the attempt, and the lock with it, in the middle
  // of the test.
  std::optional<DataFolderLockAttempt> first = DataFolderLock::Acquire(folder.Path());
  ASSERT_TRUE(first->lock) << first->error;
  EXPECT_EQ(SecondStart(folder.Path()), 1) << "the same folder is taken";
  EXPECT_EQ(SecondStart(other.Path()), 0) << "another folder is free";
  EXPECT_EQ(ReadBytes(folder.Path() / DataFolderLock::FileName), std::to_string(::getpid()) + "\n");

  first.reset();
  EXPECT_EQ(SecondStart(folder.Path()), 0) << "free once the first game ends";
}

TEST(DataFolderLockTest, TheLockGoesWithAProcessThatDies) {
  const TempFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    DataFolderLockAttempt attempt = DataFolderLock::Acquire(folder.Path());
    const char held = attempt.lock ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = ::write(ready[1], &held, 1);
    ::pause();  // killed below
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the holder has made its attempt, so the second start cannot come too early.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(held, 'y');
  EXPECT_EQ(SecondStart(folder.Path()), 1);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // waitpid has returned, so the holder is gone. It was killed while paused and ran no cleanup of
  // its own.
  EXPECT_EQ(SecondStart(folder.Path()), 0);
}

TEST(DataFolderLockTest, AFolderThatRefusesTheFileSaysWhy) {
  const TempFolder folder;
  const LockedFolder locked(folder.Path());
  if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a folder immutable";
  DataFolderLockAttempt attempt = DataFolderLock::Acquire(folder.Path());
  EXPECT_FALSE(attempt.lock);
  // This is the third outcome: no lock, yet no other game either, so the error text has to name
  // the file.
  EXPECT_FALSE(attempt.heldElsewhere);
  EXPECT_NE(attempt.error.find(std::string(DataFolderLock::FileName)), std::string::npos) << attempt.error;
}

}  // namespace
}  // namespace zr
