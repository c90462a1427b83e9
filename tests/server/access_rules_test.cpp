// Every access rule tried by another account, without credentials and with
// forged ones: each is refused with its status, and the tables are exactly as
// before (read straight from PostgreSQL). Then what the rules do allow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"
#include "test_token_issuer.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
using testing::HasSubstr;

// Starts a real server process on a database of its own, creates two players over HTTP and sends
// requests under various credentials. The refusal test takes a snapshot of the tables, sends a
// whole list of requests that must fail, and compares the tables once at the end; the other tests
// check what is let through and in what form. Results are read from the replies and, past the
// server, by direct SQL. The boards listed here each get a row for both players, all with the same
// streak, which the ranking checks rely on.
constexpr const char* kLeaderboards[] = {"EasyDailyLeaderboard",       "MediumDailyLeaderboard",
                                         "HardDailyLeaderboard",       "EasyChallengeLeaderboard",
                                         "MediumChallengeLeaderboard", "HardChallengeLeaderboard"};

// The bearer is the complete authorization value as sent, so code that needs the bare secret drops
// the first seven characters.
struct Player {
  std::string id;
  std::string bearer;  // "Bearer <secret>"
};

class AccessRules : public testing::Test {
 protected:
  // The order is needed: the server's options come from the database and the issuer, the client
  // needs the port of the running server, and the players are created through that client.
  AccessRules() {
    ServerOptions options;
    options.conninfo = database.Conninfo();
    options.issuerKeyPath = issuer.PublicKeyPath();
    options.testSchema = false;
    server = std::make_unique<ServerProcess>(options);
    client = std::make_unique<HttpClient>(server->Port());
    alice = NewPlayer("ALICE");
    bob = NewPlayer("BOB");
  }

  // An account with the documents a new player writes.
  Player NewPlayer(const std::string& name) {
    // Creating an account needs neither a body nor credentials. The reply is where the account's
    // ID and its secret come from, and the writes below use that secret.
    HttpReply created = client->Send("POST", "/v1/accounts");
    EXPECT_EQ(created.status, 201) << created.body;
    Json body = Json::parse(created.body);
    Player player{body["AccountID"], "Bearer " + body["Secret"].get<std::string>()};
    // Coins and Auth are the fields later tests look for when they check what is hidden from other
    // players and from the operator. The provider IDs start empty, since a player may not fill
    // them in by writing the document; linking does that.
    std::string account = Json{{"DisplayName", name},
                               {"AccountID", player.id},
                               {"CurrentTheme", 1},
                               {"Coins", 7},
                               {"Auth", {{"FacebookID", ""}, {"AppleID", ""}, {"PlayGamesID", ""}}}}
                              .dump();
    EXPECT_EQ(Put("AccountInfo", player.id, account, player.bearer), 200);
    EXPECT_EQ(Put("DailyInfos", player.id, R"({"Streak":3})", player.bearer), 200);
    EXPECT_EQ(Put("ChallengeInfos", player.id, R"({"Best":2})", player.bearer), 200);
    EXPECT_EQ(Put("FriendsList", player.id, R"({"Friends":[]})", player.bearer), 200);
    // Both players get a BestStreak of 4 on each board, so a top list returns two rows and a
    // ranking between them rests on the ID alone.
    for (const char* board : kLeaderboards) {
      EXPECT_EQ(
          Put(board, player.id, Json{{"DisplayName", name}, {"BestStreak", 4}, {"ThemeID", 1}}.dump(), player.bearer),
          200);
    }
    return player;
  }

  // Returns only the status, so that a caller can expect 200 or a refusal without a reply to
  // unpack.
  int Put(const std::string& collection, const std::string& id, const std::string& body, const std::string& auth) {
    return client->Send("PUT", DocumentTarget(collection, id), body, auth).status;
  }

  // Sets only provider and subject and leaves the other claims at their defaults, which the server
  // accepts. Cases with a wrong expiry, audience or key call an issuer directly instead.
  std::string Token(const std::string& provider, const std::string& subject) {
    TestTokenIssuer::Claims claims;
    claims.provider = provider;
    claims.subject = subject;
    return issuer.Token(claims);
  }

  std::string SignInBody(const std::string& provider, const std::string& token) {
    return Json{{"provider", provider}, {"token", token}}.dump();
  }

  // Everything the server keeps, read straight from the tables.
  std::vector<std::string> Tables() {
    // A direct connection, so the comparison does not depend on what the server chooses to report.
    PgDirect direct(database.Conninfo());
    // The version is part of each row, so a write that stored the same data again would still
    // show. The fixed order lets two snapshots be compared as plain vectors.
    std::vector<std::string> rows = direct.Column(
        "SELECT collection || '/' || encode(id, 'escape') || ' v' || version || ' ' || data::text FROM documents "
        "ORDER BY collection, id");
    // The counts of secrets and accounts catch a sign-in that was answered with a refusal but
    // still left a row behind.
    for (const char* sql :
         {"SELECT string_agg(collection || field || value || ':' || n, ',' ORDER BY 1) FROM value_counts",
          "SELECT count(*) FROM device_secrets", "SELECT count(*) FROM accounts"}) {
      rows.push_back(direct.Scalar(sql));
    }
    return rows;
  }

  // Members are destroyed in reverse order: the client and the server go before the database and
  // the issuer they were set up with. Keep the server declared after both.
  TestTokenIssuer issuer;
  TestDatabase database;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<HttpClient> client;
  Player alice;
  Player bob;
};

std::string Doc(const Player& player, const char* collection) { return DocumentTarget(collection, player.id); }

// Builds one element of the "writes" array of /v1/commit. Callers join several with commas and add
// the surrounding object themselves.
std::string Write(const char* kind, const char* collection, const std::string& id, const Json& fields) {
  return Json{{"kind", kind}, {"collection", collection}, {"id", id}, {"fields", fields}}.dump();
}

TEST_F(AccessRules, RefusedRequestsChangeNothing) {
  // Gives Alice a stored provider ID, which the cases that claim, change or drop one depend on. It
  // has to come before the snapshot, as it changes her account.
  ASSERT_EQ(
      client->Send("POST", "/v1/link", SignInBody("facebook", Token("facebook", "fb-alice")), alice.bearer).status,
      200);
  std::vector<std::string> before = Tables();
  const std::string& a = alice.id;
  // auth holds the whole authorization value, scheme included, and is empty for a request without
  // credentials. what appears only in the failure message.
  struct Case {
    const char* what;
    std::string method, target, body, auth;
    int status;
  };
  // Broadly, 401 means the caller or the token was not recognised, 403 a known caller asking for
  // something not allowed, and 400 a malformed request. As each case must leave the data alone,
  // they can share one set of players and run in any order. In the batch with a foreign write, the
  // player's own update comes first: it must be dropped too, or the final snapshot would differ.
  // The same odd collection name gives a player 403 but the admin 400, because the player is
  // refused for the collection before its form counts.
  const std::vector<Case> cases = {
      // Writes to another player's documents.
      {"replace another's account", "PUT", Doc(alice, "AccountInfo"), R"({"Coins":999})", bob.bearer, 403},
      {"update another's records", "PATCH", Doc(alice, "DailyInfos"), R"({"Streak":0})", bob.bearer, 403},
      {"write another's leaderboard row", "PUT", Doc(alice, "HardDailyLeaderboard"), R"({"BestStreak":0})", bob.bearer,
       403},
      {"a batch with one foreign write", "POST", "/v1/commit",
       "{\"writes\":[" + Write("update", "DailyInfos", bob.id, {{"Streak", 9}}) + "," +
           Write("update", "DailyInfos", a, {{"Streak", 0}}) + "]}",
       bob.bearer, 403},
      {"append oneself by writing another's list", "PATCH", Doc(alice, "FriendsList"),
       R"({"Friends":[{"AccountID":"X","DisplayName":"Y"}]})", bob.bearer, 403},
      {"replace another's list in a batch", "POST", "/v1/commit",
       "{\"writes\":[" + Write("set", "FriendsList", a, {{"Friends", Json::array()}}) + "]}", bob.bearer, 403},
      {"a collection outside the game", "PUT", Doc(bob, "Anything"), "{}", bob.bearer, 403},
      {"a document not named by the account", "PUT", DocumentTarget("DailyInfos", bob.id + "X"), "{}", bob.bearer, 403},
      {"claim a provider ID by update", "PATCH", Doc(bob, "AccountInfo"), R"({"Auth.FacebookID":"fb-alice"})",
       bob.bearer, 403},
      {"claim a provider ID by write-back", "PUT", Doc(bob, "AccountInfo"),
       R"({"DisplayName":"BOB","Auth":{"FacebookID":"fb-alice","AppleID":"","PlayGamesID":""}})", bob.bearer, 403},
      {"change a linked ID by write-back", "PUT", Doc(alice, "AccountInfo"),
       R"({"DisplayName":"ALICE","Auth":{"FacebookID":"fb-mallory","AppleID":"","PlayGamesID":""}})", alice.bearer,
       403},
      {"drop a linked ID by write-back", "PUT", Doc(alice, "AccountInfo"), R"({"DisplayName":"ALICE"})", alice.bearer,
       403},
      {"replace the whole Auth map", "PATCH", Doc(bob, "AccountInfo"), R"({"Auth":{}})", bob.bearer, 403},
      {"a precondition on another's records", "POST", "/v1/commit",
       "{\"writes\":[" + Write("update", "DailyInfos", bob.id, {{"Streak", 9}}) +
           "],\"preconditions\":[{\"collection\":\"DailyInfos\",\"id\":\"" + a + "\",\"version\":1}]}",
       bob.bearer, 403},
      // Reads of what the game never shows another player.
      {"another's daily records", "GET", Doc(alice, "DailyInfos"), "", bob.bearer, 403},
      {"another's challenge records", "GET", Doc(alice, "ChallengeInfos"), "", bob.bearer, 403},
      {"another's friends list", "GET", Doc(alice, "FriendsList"), "", bob.bearer, 403},
      {"records by ID query", "POST", "/v1/query", R"({"kind":"id","collection":"DailyInfos","value":")" + a + "\"}",
       bob.bearer, 403},
      {"accounts by provider ID", "POST", "/v1/query",
       R"({"kind":"equals","collection":"AccountInfo","field":"Auth.FacebookID","value":"fb-alice"})", bob.bearer, 403},
      {"every account", "POST", "/v1/query", R"({"kind":"all","collection":"AccountInfo"})", bob.bearer, 403},
      {"every row unordered", "POST", "/v1/query", R"({"kind":"all","collection":"EasyDailyLeaderboard"})", bob.bearer,
       403},
      {"a huge top list", "POST", "/v1/query",
       R"({"kind":"top","collection":"EasyDailyLeaderboard","field":"BestStreak","limit":100000})", bob.bearer, 403},
      {"counts outside the leaderboards", "POST", "/v1/count",
       R"({"kind":"greater","collection":"AccountInfo","field":"Coins","value":0})", bob.bearer, 403},
      {"watch another's friends list", "GET", "/v1/watch/FriendsList/" + a, "", bob.bearer, 403},
      // Without credentials, or with false ones.
      {"read without a secret", "GET", Doc(alice, "AccountInfo"), "", "", 401},
      {"write without a secret", "PUT", Doc(alice, "AccountInfo"), "{}", "", 401},
      {"append without a secret", "POST", "/v1/friends/" + a + "/append", "", "", 401},
      {"a made-up secret", "PUT", Doc(alice, "AccountInfo"), "{}", "Bearer " + std::string(64, 'a'), 401},
      {"the account ID as a secret", "GET", Doc(alice, "DailyInfos"), "", "Bearer " + a, 401},
      {"a wrong admin key", "PUT", Doc(alice, "AccountInfo"), "{}", "Admin guess", 401},
      {"an unknown scheme", "GET", Doc(alice, "AccountInfo"), "", "Basic YWxpY2U6", 401},
      // The operator key reads accounts for the statistics page, nothing more.
      {"statistics without the key", "POST", "/v1/query", R"({"kind":"all","collection":"AccountInfo"})", "", 401},
      {"statistics with a wrong key", "POST", "/v1/query", R"({"kind":"all","collection":"AccountInfo"})",
       "Operator guess", 401},
      {"the operator writes", "PUT", Doc(alice, "AccountInfo"), "{}", "Operator test-operator-key", 403},
      {"the operator reads records", "GET", Doc(alice, "DailyInfos"), "", "Operator test-operator-key", 403},
      // Friends: only one's own entry, never to one's own list.
      {"befriend oneself", "POST", "/v1/friends/" + bob.id + "/append", "", bob.bearer, 400},
      {"append as the operator", "POST", "/v1/friends/" + a + "/append", "", "Operator test-operator-key", 403},
      // Provider sign-in needs a genuine token.
      {"a bare provider ID", "POST", "/v1/sign-in", SignInBody("facebook", "fb-alice"), "", 401},
      {"a token of another issuer key", "POST", "/v1/sign-in",
       SignInBody("facebook", TestTokenIssuer().Token({"facebook", "fb-alice"})), "", 401},
      {"a token for another provider", "POST", "/v1/sign-in", SignInBody("facebook", Token("apple", "fb-alice")), "",
       401},
      {"an expired token", "POST", "/v1/sign-in",
       SignInBody("facebook", issuer.Token({"facebook", "fb-alice", std::chrono::seconds(-5)})), "", 401},
      {"a token for another audience", "POST", "/v1/sign-in",
       SignInBody("facebook", issuer.Token({"facebook", "fb-alice", std::chrono::seconds(300), "zirurize-test-issuer",
                                            "elsewhere"})),
       "", 401},
      {"a token with its payload swapped", "POST", "/v1/sign-in",
       SignInBody("facebook",
                  [&] {
                    // Both tokens are genuine, so each part is well formed and only the
                    // combination is wrong.
                    std::string genuine = Token("facebook", "fb-bob");
                    std::string other = Token("facebook", "fb-alice");
                    // A token is header.payload.signature, so the first and last dots mark off the
                    // payload.
                    std::size_t a1 = genuine.find('.'), a2 = genuine.rfind('.');
                    std::size_t b1 = other.find('.'), b2 = other.rfind('.');
                    // From h1.p1.s1 and h2.p2.s2 this makes h1.p2.s1. The middle piece brings its
                    // leading dot and the last piece its own, so no dot is added. The signature
                    // covers header and payload together and no longer matches.
                    return genuine.substr(0, a1) + other.substr(b1, b2 - b1) + genuine.substr(a2);
                  }()),
       "", 401},
      {"link with a forged token", "POST", "/v1/link", SignInBody("apple", TestTokenIssuer().Token({"apple", "x"})),
       bob.bearer, 401},
      // Hostile names.
      {"a path segment ..", "GET", "/v1/documents/AccountInfo/..", "", "Admin test-admin-key", 400},
      {"a field path with a quote", "PATCH", Doc(bob, "AccountInfo"), R"({"a\"b":1})", bob.bearer, 400},
      {"a field path with a dot at the end", "PATCH", Doc(bob, "DailyInfos"), R"({"Streak.":1})", bob.bearer, 400},
      {"SQL in a collection name", "PUT", DocumentTarget("x'); DROP TABLE documents;--", bob.id), "{}", bob.bearer,
       403},
      {"SQL in a collection, as admin", "PUT", DocumentTarget("x'); DROP TABLE documents;--", bob.id), "{}",
       "Admin test-admin-key", 400},
      {"SQL in a query field", "POST", "/v1/query",
       R"({"kind":"top","collection":"EasyDailyLeaderboard","field":"BestStreak') --","limit":5})", bob.bearer, 400},
      {"a bad percent escape", "GET", "/v1/documents/AccountInfo/%G1", "", bob.bearer, 404},
  };
  // Uses EXPECT, so one wrong status does not hide the results of the cases after it.
  for (const Case& c : cases) {
    HttpReply reply = client->Send(c.method, c.target, c.body, c.auth);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
  }
  // One comparison for the whole list: a difference says that some request wrote, and the statuses
  // above help to find which.
  EXPECT_EQ(Tables(), before);
  // substr(7) drops "Bearer " and leaves the bare secret. The search runs after Alice's secret has
  // been used both for writes and for the link.
  EXPECT_EQ(server->Log().find(alice.bearer.substr(7)), std::string::npos) << "secrets never reach the log";
}

TEST_F(AccessRules, OthersSeeOnlyWhatTheGameShows) {
  HttpReply account = client->Send("GET", Doc(alice, "AccountInfo"), "", bob.bearer);
  ASSERT_EQ(account.status, 200);
  // Compared as a whole document, so any extra field fails the test. Of the five fields Alice
  // wrote, Coins and Auth must be missing for Bob.
  EXPECT_EQ(Json::parse(account.body)["document"],
            (Json{{"DisplayName", "ALICE"}, {"AccountID", alice.id}, {"CurrentTheme", 1}}));
  HttpReply own = client->Send("GET", Doc(alice, "AccountInfo"), "", alice.bearer);
  EXPECT_EQ(Json::parse(own.body)["document"]["Coins"], 7) << "a player reads its own account whole";

  HttpReply row = client->Send("GET", Doc(alice, "EasyDailyLeaderboard"), "", bob.bearer);
  EXPECT_EQ(Json::parse(row.body)["document"]["BestStreak"], 4);
  // The same kind of query is refused with a limit of 100000; 20 is within what a player may ask
  // for.
  HttpReply top =
      client->Send("POST", "/v1/query",
                   R"({"kind":"top","collection":"HardDailyLeaderboard","field":"BestStreak","limit":20})", bob.bearer);
  EXPECT_EQ(Json::parse(top.body)["documents"].size(), 2u);
  // Both rows hold exactly the 4 asked about, so neither is ahead by value. They are counted
  // because ties are ranked by ID and both come before ZZZZZ, which gives 2.
  HttpReply ahead = client->Send(
      "POST", "/v1/count",
      R"({"kind":"ahead","collection":"HardDailyLeaderboard","field":"BestStreak","value":4,"id":"ZZZZZ"})",
      bob.bearer);
  EXPECT_EQ(Json::parse(ahead.body)["count"], 2);

  // The same query is refused to a player with 403 and without a key with 401; only the
  // credentials differ here.
  HttpReply statistics =
      client->Send("POST", "/v1/query", R"({"kind":"all","collection":"AccountInfo"})", "Operator test-operator-key");
  ASSERT_EQ(statistics.status, 200);
  Json accounts = Json::parse(statistics.body)["documents"];
  ASSERT_EQ(accounts.size(), 2u);
  // Checks Coins as well as Auth, so a reply that simply left out most fields would not pass.
  for (const Json& item : accounts) {
    EXPECT_FALSE(item["document"].contains("Auth")) << "the operator never sees provider IDs";
    EXPECT_EQ(item["document"]["Coins"], 7);
  }
}

TEST_F(AccessRules, FriendsListTakesOnlyTheCallersOwnEntry) {
  // The body is ignored: the entry is the caller's ID and stored display name.
  HttpReply appended = client->Send("POST", "/v1/friends/" + alice.id + "/append",
                                    R"({"AccountID":"EVIL1","DisplayName":"X"})", bob.bearer);
  // The request named EVIL1 in its body. That the body had no effect shows in the list read below,
  // which holds Bob's entry alone.
  ASSERT_EQ(appended.status, 200) << appended.body;
  EXPECT_THAT(appended.body, HasSubstr("appended"));
  // Repeating the request reports the existing entry instead of adding a second, so a client may
  // send it again without making a duplicate.
  HttpReply again = client->Send("POST", "/v1/friends/" + alice.id + "/append", "", bob.bearer);
  EXPECT_THAT(again.body, HasSubstr("already_there"));
  // Alice has to read the list herself, since Bob may add to it but not see it.
  HttpReply list = client->Send("GET", Doc(alice, "FriendsList"), "", alice.bearer);
  EXPECT_EQ(Json::parse(list.body)["document"]["Friends"],
            (Json::array({{{"AccountID", bob.id}, {"DisplayName", "BOB"}}})));
  // An unknown recipient is reported as 404, and no list is expected to be made for it.
  HttpReply missing = client->Send("POST", "/v1/friends/NOONE/append", "", bob.bearer);
  EXPECT_EQ(missing.status, 404);
  EXPECT_THAT(missing.body, HasSubstr("not_found"));
}

TEST_F(AccessRules, VerifiedProviderSignInFindsTheLinkedAccount) {
  // The token is valid, so this is 404 and not 401: the provider's word is accepted, but no
  // account carries that ID.
  EXPECT_EQ(client->Send("POST", "/v1/sign-in", SignInBody("facebook", Token("facebook", "fb-alice"))).status, 404)
      << "nothing is linked yet";
  ASSERT_EQ(
      client->Send("POST", "/v1/link", SignInBody("facebook", Token("facebook", "fb-alice")), alice.bearer).status,
      200);
  HttpReply signedIn = client->Send("POST", "/v1/sign-in", SignInBody("facebook", Token("facebook", "fb-alice")));
  ASSERT_EQ(signedIn.status, 200) << signedIn.body;
  Json grant = Json::parse(signedIn.body);
  EXPECT_EQ(grant["AccountID"], alice.id);
  std::string newDevice = "Bearer " + grant["Secret"].get<std::string>();
  // Signing in grants a new secret instead of returning the old one. Alice's first secret keeps
  // working, as the requests with it further down show.
  EXPECT_NE(newDevice, alice.bearer);
  // Daily records are readable by their owner but not by another player, so a 200 proves that the
  // new secret counts as Alice.
  EXPECT_EQ(client->Send("GET", Doc(alice, "DailyInfos"), "", newDevice).status, 200);

  // The whole-record write-back carries the linked ID as stored, and is taken.
  HttpReply account = client->Send("GET", Doc(alice, "AccountInfo"), "", alice.bearer);
  Json document = Json::parse(account.body)["document"];
  EXPECT_EQ(document["Auth"]["FacebookID"], "fb-alice");
  // Only Coins changes, and the Auth map goes back as it was read. The same write with the linked
  // ID changed or left out is refused with 403.
  document["Coins"] = 8;
  EXPECT_EQ(Put("AccountInfo", alice.id, document.dump(), alice.bearer), 200);

  PgDirect direct(database.Conninfo());
  // One secret from creating the account and one from the sign-in; linking adds none, and the
  // sign-in refused at the start left none.
  EXPECT_EQ(direct.Scalar("SELECT count(*) FROM device_secrets WHERE account_id = '" + alice.id + "'"), "2");
  // Compares the stored bytes with those of the secret itself, so a secret kept in plain form
  // would be counted here.
  EXPECT_EQ(direct.Scalar("SELECT count(*) FROM device_secrets WHERE secret_hash = convert_to('" +
                          grant["Secret"].get<std::string>() + "', 'UTF8')"),
            "0")
      << "only the hash of a secret is stored";
}

}  // namespace
}  // namespace zr::server_test
