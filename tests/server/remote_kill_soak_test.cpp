// A short run of the remote store's crash check (tools/remote_kill_soak.sh
// runs the long one).
#include <gtest/gtest.h>

#include "remote_kill_soak.h"

namespace zr::server_test {
namespace {

TEST(RemoteKillSoak, EveryAcknowledgedWriteReachesTheDatabaseExactlyOnce) {
  RemoteSoakFigures figures = RunRemoteKillSoak(30, 7);
  EXPECT_EQ(figures.harnessErrors, 0);
  EXPECT_EQ(figures.cycles, 30);
  EXPECT_GT(figures.acknowledged, 0);
  EXPECT_EQ(figures.missing, 0);
  EXPECT_EQ(figures.duplicated, 0);
  EXPECT_EQ(figures.unsent, 0);
}

}  // namespace
}  // namespace zr::server_test
