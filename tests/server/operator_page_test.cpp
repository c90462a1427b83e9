// The operator's statistics page: served with its safety headers, and driven
// in headless Chromium against a server with a few accounts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server_harness.h"

namespace zr::server_test {
namespace {

using Json = nlohmann::json;
// The fixture starts a server with its own operator key and stores three accounts whose ages fall
// on different sides of the one-hour and 24-hour marks. One test fetches the page's files directly
// and checks headers and content. The other hands the page's address to an outside driver script,
// which prints what it saw as JSON, and compares that with figures worked out from the three
// accounts. The server's request log is read last, to show both that the page asked for its
// statistics and that the key left no trace.
constexpr const char* kKey = "page-operator-key-4f1c";
// Carries an image tag that would run script if the page inserted names as markup, followed by a
// plain word that the name search can look for.
constexpr const char* kHostileName = "<img src=x onerror=alert(1)>Mallory";

// Gives a time in the tagged form used for timestamps in documents: microseconds since the Unix
// epoch under "$ts".
Json At(std::chrono::minutes ago) {
  auto when = std::chrono::system_clock::now() - ago;
  return Json{{"$ts", std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count()}};
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path == nullptr ? "" : path;
  // Going on while start equals the length lets the last entry be handled without a trailing
  // colon. For "/bin:/usr/bin" start is 0, then 5, then 14, which is past the length of 13 and
  // ends the loop. An unset PATH gives one empty entry and so false.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
    // An empty entry is skipped, as it would turn the candidate into a bare relative name looked
    // up in the current folder.
    if (!folders.substr(start, end - start).empty() && access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs the page driver and returns its exit code and what it printed.
std::pair<int, std::string> Drive(const std::string& arguments) {
  // The key travels in the environment and not among the driver's arguments. The arguments are
  // pasted into a shell command as they are, so callers must quote anything the shell would split
  // or interpret.
  std::string command = std::string("ZR_OPERATOR_KEY='") + kKey + "' python3 " + ZR_PAGE_DRIVER + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char chunk[4096];
  while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, read);
  int status = pclose(pipe);
  // The exit code is only meaningful after a normal exit; a driver ended by a signal gives -1, the
  // same as a pipe that could not be opened.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class OperatorPage : public testing::Test {
 protected:
  OperatorPage() {
    ServerOptions options;
    options.conninfo = database.Conninfo();
    options.testSchema = false;
    options.operatorKey = kKey;
    // The browser test searches the log for a request line, so requests have to be logged.
    options.extraArguments = {"--log-requests"};
    server = std::make_unique<ServerProcess>(options);
    client = std::make_unique<HttpClient>(server->Port());
    using std::chrono::minutes;
    // Created and last seen within the hour, so it counts in both the 1-hour and the 24-hour
    // figures. The JSON library reads the outer list of name and value pairs as an object, and the
    // list of numbers as an array.
    Put("K7Q2M", {{"AccountID", "K7Q2M"},
                  {"DisplayName", "Wordsmith Wendy"},
                  {"CreatedTime", At(minutes(20))},
                  {"LastLoginTime", At(minutes(5))},
                  {"UnlockedThemes", {1, 3, 6}}});
    // At three and two hours old this counts only in the 24-hour figures. Having theme 1 alone, it
    // is not among the buyers.
    Put("P0RT5", {{"AccountID", "P0RT5"},
                  {"DisplayName", kHostileName},
                  {"CreatedTime", At(minutes(3 * 60))},
                  {"LastLoginTime", At(minutes(2 * 60))},
                  {"UnlockedThemes", {1}}});
    // Both times lie days back, so this account adds to the total and to the theme buyers but to
    // neither time window.
    Put("ZZ9AB", {{"AccountID", "ZZ9AB"},
                  {"DisplayName", "Old Timer"},
                  {"CreatedTime", At(minutes(9 * 24 * 60))},
                  {"LastLoginTime", At(minutes(3 * 24 * 60))},
                  {"UnlockedThemes", {1, 2}}});
  }

  void Put(const std::string& id, const Json& account) {
    EXPECT_EQ(client->Send("PUT", DocumentTarget("AccountInfo", id), account.dump(), "Admin test-admin-key").status,
              200);
  }

  TestDatabase database;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<HttpClient> client;
};

TEST_F(OperatorPage, FilesCarryAStrictPolicyAndNoSecret) {
  for (const char* target : {"/operator/", "/operator/page.js", "/operator/page.css"}) {
    HttpReply reply = client->Send("GET", target);
    ASSERT_EQ(reply.status, 200) << target;
    EXPECT_EQ(reply.headers["content-security-policy"],
              "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
              "base-uri 'none'; form-action 'none'; frame-ancestors 'none'")
        << target;
    EXPECT_EQ(reply.headers["x-content-type-options"], "nosniff") << target;
    EXPECT_EQ(reply.headers["cache-control"], "no-store") << target;
    // The files are fetched without credentials, so anything in them is readable by anyone who can
    // reach the server.
    EXPECT_EQ(reply.body.find(kKey), std::string::npos) << target;
    EXPECT_EQ(reply.body.find("innerHTML"), std::string::npos) << target << ": figures go in as text only";
  }
  HttpReply page = client->Send("GET", "/operator/");
  EXPECT_EQ(page.headers["content-type"], "text/html; charset=utf-8");
  EXPECT_EQ(page.body.find("<script>"), std::string::npos) << "no inline script under the policy";
  EXPECT_EQ(client->Send("POST", "/operator/").status, 404) << "the page is only read";
  EXPECT_EQ(client->Send("GET", "/operator/../v1/statistics").status, 404);
}

TEST_F(OperatorPage, ChromiumShowsTheCountsAndBothLookUps) {
  if (!OnPath("chromium")) GTEST_SKIP() << "chromium is not on PATH";
  std::filesystem::path shot = std::filesystem::path(ZR_SHOT_FOLDER) / "operator_statistics_page.png";
  // Removes a picture left by an earlier run, so that finding one at the end proves this run made
  // it.
  std::filesystem::remove(shot);
  // The ID is given in lower case and the name as its last word only, so both look-ups have to do
  // more than compare exact text.
  auto [code, output] = Drive("--url http://127.0.0.1:" + std::to_string(server->Port()) + "/operator/" + " --shot " +
                              shot.string() + " --id k7q2m --name 'Mallory'");
  // The driver can also report a missing browser itself, through exit code 77; this must be
  // checked before any other nonzero code counts as a failure.
  if (code == 77) GTEST_SKIP() << "chromium is not on PATH";
  ASSERT_EQ(code, 0) << output;
  Json shown = Json::parse(output);

  EXPECT_EQ(shown["before"]["playerCount"], "TOTAL PLAYERS: 0") << "nothing is read before the key";
  const Json& counts = shown["counts"];
  EXPECT_EQ(counts["playerCount"], "TOTAL PLAYERS: 3");
  // Wendy alone falls within the hour, and Wendy and the hostile name within 24 hours, which gives
  // 1/2 for last logins and likewise for creations.
  EXPECT_EQ(counts["playersToday"], "PLAYED (1/24) HOURS: 1/2");
  EXPECT_EQ(counts["playersHourly"], "CREATED (1/24) HOURS: 1/2");
  // Two of the three accounts hold a theme besides 1: K7Q2M with 1, 3 and 6, and ZZ9AB with 1 and
  // 2.
  EXPECT_EQ(counts["themesLabel"], "PLAYERS WHO BOUGHT THEMES: 2");
  EXPECT_FALSE(shown["keyInPage"].get<bool>()) << "the key stays out of the page and its address";

  const Json& byName = shown["byName"];
  EXPECT_EQ(byName["accountID"], "P0RT5");
  EXPECT_EQ(byName["accountName"], kHostileName) << "a name shows as text";
  EXPECT_EQ(byName["accountThemes"], "1");
  // The name contains an img tag, so parsing it as markup would have created an image element to
  // count.
  EXPECT_EQ(byName["images"], 0) << "a name never becomes markup";

  const Json& byId = shown["byId"];
  EXPECT_EQ(byId["accountID"], "K7Q2M") << "an ID typed in lower case finds the account";
  EXPECT_EQ(byId["accountName"], "Wordsmith Wendy");
  EXPECT_EQ(byId["accountThemes"], "3");

  EXPECT_TRUE(std::filesystem::exists(shot));
  std::string log = server->Log();
  // Finding this line also shows that logging works, without which the missing key below would
  // prove nothing.
  EXPECT_NE(log.find("GET /v1/statistics"), std::string::npos) << log;
  EXPECT_EQ(log.find(kKey), std::string::npos) << "the key is never logged";
}

}  // namespace
}  // namespace zr::server_test
