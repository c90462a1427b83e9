// Logging in through a sign-in provider: what each provider is asked for,
// and which action each answer leads to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/apple_sign_in_utiliity.h"
#include "accounts/facebook_utility.h"
#include "accounts/google_play_sign_in_utility.h"
#include "common/preference_keys.h"
#include "platform/testing/scripted_identity_provider.h"
#include "tests/support/service_fixture.h"

namespace zr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::CallCounter;
using testing::StoreKind;

using Login = std::function<void(AccountUtility::Action, AccountUtility::Action, AccountUtility::Action)>;

struct ProviderCase {
  const char* name;
  const char* field;  // in "Auth"
  // Expected in every sign-in request to this provider; empty where nothing extra is asked for.
  std::vector<std::string> permissions;
};

// The order has to match `logins` and `providers` in the fixture: one index picks the case, the
// login call and the scripted provider.
const ProviderCase kCases[] = {
    {"Facebook", "FacebookID", {"user_friends", "public_profile"}},
    {"Apple", "AppleID", {}},
    {"Google Play Games", "PlayGamesID", {}},
};

SignInResult SignedInAs(const std::string& userId) { return {SignInStatus::SignedIn, {userId, "token"}}; }

class ProviderLoginTest : public ::testing::Test {
 protected:
  // Wraps three differently named login methods in one signature so that the tests can loop over
  // them. Each wrapper looks its component up when it is called, which is why the wrappers can be
  // built before the components are added.
  ProviderLoginTest() {
    GameObject& object = *world.Device().object;
    logins = {
        [&](auto in, auto failed, auto read) {
          object.GetComponent<FacebookUtility>()->FacebookLogin(in, failed, read);
        },
        [&](auto in, auto failed, auto read) {
          object.GetComponent<AppleSignInUtiliity>()->LoginWithApple(in, failed, read);
        },
        [&](auto in, auto failed, auto read) {
          object.GetComponent<GooglePlaySignInUtility>()->LoginWithGooglePlay(in, failed, read);
        },
    };
    object.AddComponent<FacebookUtility>(providers[0]);
    object.AddComponent<AppleSignInUtiliity>(providers[1]);
    object.AddComponent<GooglePlaySignInUtility>(providers[2]);
  }

  // Writes an account straight to the store with all three provider IDs present and only `field`
  // filled. The other two stay empty, as in an account that was never linked to them.
  void Link(const std::string& id, const std::string& field, const std::string& providerID) {
    ValueMap auth{{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}};
    auth[field] = providerID;
    ASSERT_EQ(world.Write("AccountInfo", id, ValueMap{{"DisplayName", "Linked"}, {"AccountID", id}, {"Auth", auth}}),
              StoreStatus::Ok);
  }

  // Starts the login, gives the provider's answer and returns which action
  // ran: "in", "failed", "read failed" or "none".
  std::string Attempt(std::size_t provider, const SignInResult& answer) {
    // Fresh counters for each attempt, so an action run by an earlier login is not counted again.
    CallCounter in, failed, read;
    logins[provider](in.Action(), failed.Action(), read.Action());
    EXPECT_TRUE(providers[provider].Answer(answer));
    world.RunUntil([&] { return in.calls + failed.calls + read.calls > 0; });
    // Waiting stops at the first action; settling afterwards gives a wrongly run second one the
    // chance to show up in the count below.
    world.Settle();
    EXPECT_LE(in.calls + failed.calls + read.calls, 1) << "at most one action runs";
    return in.calls ? "in" : failed.calls ? "failed" : read.calls ? "read failed" : "none";
  }

  testing::ServiceWorld world{StoreKind::Memory};
  MemoryPreferences& preferences = world.Device().preferences;
  ScriptedIdentityProvider providers[3]{ScriptedIdentityProvider(IdentityProviderKind::Facebook, "Facebook"),
                                        ScriptedIdentityProvider(IdentityProviderKind::Apple, "Apple"),
                                        ScriptedIdentityProvider(IdentityProviderKind::PlayGames, "Google Play Games")};
  std::vector<Login> logins;
};

TEST_F(ProviderLoginTest, EachProviderFindsTheLinkedAccountOrFailsWithoutTouchingTheStoredId) {
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const ProviderCase& c = kCases[i];
    SCOPED_TRACE(c.name);
    Link("LINK" + std::to_string(i), c.field, "user-" + std::to_string(i));
    // A recognisable ID that none of the linked accounts has, so any change made by a failed login
    // is visible.
    WritePref(preferences, PrefKeys::AccountId, "KEEP1");

    // These answers carry the linked user's own ID. The account could be found with it, so only
    // the status can make the login fail.
    for (SignInStatus status :
         {SignInStatus::Cancelled, SignInStatus::Failed, SignInStatus::NotAvailable, SignInStatus::OtherCredential}) {
      EXPECT_EQ(Attempt(i, {status, {"user-" + std::to_string(i), "token"}}), "failed")
          << "a sign-in that ended " << static_cast<int>(status);
    }
    EXPECT_EQ(Attempt(i, SignedInAs("nobody")), "failed") << "no account carries the ID";
    // From the second provider on, this has something to match: LINK0 has an empty "AppleID", and
    // a plain lookup of "" would log the player in to it.
    EXPECT_EQ(Attempt(i, SignedInAs("")), "failed") << "an empty ID matches no unlinked account";
    EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), "KEEP1");
    // A store that cannot be read must lead to its own action, not to the one that says no account
    // was found. The failure is spent on this attempt, so the same credential succeeds in the next
    // one.
    world.Memory()->FailNextReads(1);
    EXPECT_EQ(Attempt(i, SignedInAs("user-" + std::to_string(i))), "read failed");
    EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), "KEEP1");

    EXPECT_EQ(Attempt(i, SignedInAs("user-" + std::to_string(i))), "in");
    EXPECT_EQ(ReadPref(preferences, PrefKeys::AccountId), "LINK" + std::to_string(i));
    // Covers all eight attempts made above, failed ones included: four statuses, two unknown IDs,
    // one failed read and one success.
    for (const auto& permissions : providers[i].Attempts()) EXPECT_EQ(permissions, c.permissions);
  }
}

TEST_F(ProviderLoginTest, AnAnswerAfterTheServiceIsGoneRunsNothing) {
  CallCounter in, failed, read;
  logins[0](in.Action(), failed.Action(), read.Action());
  // The sign-in is still open at this point. Its answer arrives a frame after the object that
  // started it was destroyed.
  Destroy(*world.Device().object);
  world.engine.RunFrames(1);
  // True means the provider still had a sign-in waiting for an answer, so the late answer really
  // was given.
  EXPECT_TRUE(providers[0].Fail());
  // Leaves frames for a queued action to run before the counters are checked.
  world.engine.RunFrames(2);
  EXPECT_EQ(in.calls + failed.calls + read.calls, 0);
  EXPECT_THAT(providers[0].Attempts(), ElementsAre(kCases[0].permissions));
  EXPECT_THAT(providers[1].Attempts(), IsEmpty());
}

}  // namespace
}  // namespace zr
