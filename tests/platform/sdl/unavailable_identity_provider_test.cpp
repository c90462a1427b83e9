#include "platform/sdl/unavailable_identity_provider.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/log.h"

namespace zr {
namespace {

TEST(UnavailableIdentityProvider, EveryAttemptFailsLaterOnTheMainThreadAndIsLogged) {
  MainThreadQueue queue;
  UnavailableIdentityProvider provider("Google Play Games", queue);
  LogCapture log;
  std::optional<SignInResult> result;
  provider.SignIn({"public_profile"}, [&](SignInResult r) { result = r; });

  EXPECT_FALSE(result) << "the failure must not arrive inside SignIn";
  queue.Drain();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->signedIn);
  EXPECT_TRUE(result->userId.empty());
  EXPECT_TRUE(log.Contains("Google Play Games sign-in is not available"));
}

}  // namespace
}  // namespace zr
