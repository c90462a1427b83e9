/*
 * Checks that a sign-in provider which can never succeed still answers each request through the
 * main-thread queue, with an empty credential and a log line, instead of calling back at once.
 */
#include "platform/sdl/unavailable_identity_provider.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/log.h"

namespace zr {
namespace {

TEST(UnavailableIdentityProvider, EveryAttemptEndsNotAvailableLaterOnTheMainThreadAndIsLogged) {
  MainThreadQueue queue;
  UnavailableIdentityProvider provider(IdentityProviderKind::PlayGames, "Google Play Games", queue);
  EXPECT_FALSE(provider.IsAvailable());
  LogCapture log;
  std::optional<SignInResult> result;
  provider.SignIn({"public_profile"}, [&](SignInResult r) { result = r; });

  EXPECT_FALSE(result) << "the failure must not arrive inside SignIn";
  // Draining runs the queued callback, which fills the result captured by reference above.
  queue.Drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, SignInStatus::NotAvailable);
  EXPECT_TRUE(result->credential.userId.empty());
  EXPECT_TRUE(result->credential.token.empty());
  EXPECT_TRUE(log.Contains("Google Play Games sign-in is not available"));
}

}  // namespace
}  // namespace zr
