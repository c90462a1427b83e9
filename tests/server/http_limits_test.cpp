// What the HTTP layer refuses before any store operation runs, and the
// connection limits: bad bodies get a clear 4xx and change nothing; idle and
// slow connections are closed; past the cap a connection gets 503; without a
// database every request gets 503, never "does not exist".
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server_harness.h"

namespace zr::server_test {
namespace {

// Each test starts its own server process over a fresh test database and talks to it in one of two
// ways. Ordinary requests go through HttpClient, while tests about connection timing use raw
// sockets from OpenSocket, so they can send nothing, send half a request or send one byte at a
// time. ReadUntilClosed then tells a connection the server ended from one that merely stayed
// silent. Where a refusal must leave data alone, PgDirect looks at the table itself instead of
// trusting the server's answer.
constexpr const char* kAdmin = "Admin test-admin-key";

// Connects to the loopback address and hands the descriptor to the caller, who must close it. A
// failed connect is recorded but does not stop the test.
int OpenSocket(unsigned short port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Bounds each recv to 5 seconds, so a server that keeps a connection open makes a test fail
  // instead of hang.
  timeval limit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

// Everything the peer sends until it closes (or 5 s pass without a byte).
std::string ReadUntilClosed(int fd, bool* closed) {
  std::string text;
  char buffer[4096];
  while (true) {
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) {
      *closed = got == 0 || errno == ECONNRESET;
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Wraps the number 1 in the given count of objects, so Nested(2) gives {"a":{"a":1}} and
// Nested(21) has 21 levels of maps.
std::string Nested(int levels) {
  std::string json = "1";
  for (int i = 0; i < levels; ++i) json = "{\"a\":" + json + "}";
  return json;
}

// The database is declared before the server because members are destroyed in reverse order: the
// server process object goes first, while its database object still exists.
class HttpLimits : public testing::Test {
 protected:
  // The returned reference stays valid until the fixture ends or Start is called again, which
  // would replace the server.
  ServerProcess& Start(std::vector<std::string> arguments = {}) {
    ServerOptions options;
    options.conninfo = database.Conninfo();
    options.extraArguments = std::move(arguments);
    server = std::make_unique<ServerProcess>(options);
    return *server;
  }

  TestDatabase database;
  std::unique_ptr<ServerProcess> server;
};

TEST_F(HttpLimits, BadBodiesGetAClearRefusalAndChangeNothing) {
  HttpClient client(Start().Port());
  // Stores the one document that the bad requests aim at, at version 1, so that any change they
  // cause can be seen afterwards.
  ASSERT_EQ(client.Send("PUT", DocumentTarget("AccountInfo", "ABCDE"), R"({"Coins":5})", kAdmin).status, 200);
  struct Case {
    const char* what;
    std::string method, target, body;
    int status;
  };
  std::string commit = "/v1/commit";
  std::string put = DocumentTarget("AccountInfo", "ABCDE");
  // The first body is 1,048,576 filler bytes plus 11 bytes of JSON around them, just past 1 MiB.
  // The depth cases use 21 levels, once as a document and once inside a batch write, where the
  // surrounding batch adds nesting of its own.
  const std::vector<Case> cases = {
      {"a body over 1 MiB", "PUT", put, "{\"Blob\":\"" + std::string(1024 * 1024, 'x') + "\"}", 413},
      {"a document 21 levels deep", "PUT", put, Nested(21), 400},
      {"text that is not UTF-8", "PUT", put, "{\"Name\":\"\xc3\x28\"}", 400},
      {"an overlong UTF-8 form", "PATCH", put, "{\"Name\":\"\xc0\xaf\"}", 400},
      {"JSON cut short", "PUT", put, R"({"Coins":)", 400},
      {"JSON that is not a map", "PUT", put, "[1,2]", 400},
      {"a bad tag", "PUT", put, R"({"When":{"$ts":"noon"}})", 400},
      {"a batch nested too deep", "POST", commit,
       R"({"writes":[{"kind":"set","collection":"AccountInfo","id":"ABCDE","fields":)" + Nested(21) + "}]}", 400},
      {"a batch with bad UTF-8 in a name", "POST", commit,
       "{\"writes\":[{\"kind\":\"set\",\"collection\":\"Acc\xff\",\"id\":\"ABCDE\",\"fields\":{}}]}", 400},
      {"a batch without writes", "POST", commit, R"({"write":[]})", 400},
      {"a query in bad JSON", "POST", "/v1/query", R"({"kind":"all",)", 400},
      {"a count of an unknown kind", "POST", "/v1/count", R"({"kind":"most","collection":"A","value":1})", 400},
      {"an unknown operation", "GET", "/v1/nothing", "", 404},
      {"a wrong method", "DELETE", put, "", 405},
  };
  for (const Case& c : cases) {
    HttpReply reply = client.Send(c.method, c.target, c.body, kAdmin);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    EXPECT_THAT(reply.body, testing::HasSubstr("\"error\"")) << c.what;
  }
  PgDirect direct(database.Conninfo());
  EXPECT_EQ(direct.Scalar("SELECT count(*) FROM documents"), "1");
  // A version still at 1 shows that no refused write touched the row, even one that would have
  // left the same data. The space after the colon is how JSONB prints itself.
  EXPECT_EQ(direct.Scalar("SELECT data::text || ' v' || version FROM documents"), R"({"Coins": 5} v1)");
}

// A client that asks before sending its body is told to go on at once.
TEST_F(HttpLimits, AClientThatAsksFirstIsToldToContinue) {
  int fd = OpenSocket(Start().Port());
  const std::string body = R"({"Coins":5})";
  // Connection: close makes the server end the connection after its answer, which is what lets
  // ReadUntilClosed return without waiting for the receive timeout.
  std::string head =
      "PUT " + DocumentTarget("AccountInfo", "ABCDE") + " HTTP/1.1\r\nHost: x\r\nAuthorization: " + kAdmin +
      "\r\nExpect: 100-continue\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  ASSERT_EQ(send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
  char buffer[256];
  // Only the head has been sent, so the interim reply is all the server can have to say and must
  // match exactly. The body follows only after that.
  ssize_t got = recv(fd, buffer, sizeof buffer, 0);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_EQ(send(fd, body.data(), body.size(), MSG_NOSIGNAL), static_cast<ssize_t>(body.size()));
  bool closed = false;
  EXPECT_THAT(ReadUntilClosed(fd, &closed), testing::HasSubstr("HTTP/1.1 200 OK"));
  close(fd);
}

TEST_F(HttpLimits, IdleAndSlowConnectionsAreClosed) {
  // The 300 ms limit is far below the socket's 5 second receive limit, so a close seen here comes
  // from the server and not from the test giving up.
  unsigned short port = Start({"--read-timeout-ms", "300"}).Port();
  int idle = OpenSocket(port);
  bool closed = false;
  ReadUntilClosed(idle, &closed);
  EXPECT_TRUE(closed) << "an idle connection is closed by the server";
  close(idle);

  int slow = OpenSocket(port);
  // These 36 bytes at 40 ms each take about 1.4 seconds. Every gap is shorter than 300 ms, so a
  // timer restarted by each byte would not fire; the test passes only if the request as a whole is
  // limited.
  const std::string request = "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n";
  bool refused = false;
  for (char c : request) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would kill the test process.
    if (send(slow, &c, 1, MSG_NOSIGNAL) != 1) {
      refused = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  std::string answer = ReadUntilClosed(slow, &closed);
  // Either sign is enough, since a send can still succeed just after the peer has closed, and the
  // close then shows up only in the read.
  EXPECT_TRUE(refused || closed) << "a request trickling in past the timeout is cut off";
  EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
  close(slow);
}

TEST_F(HttpLimits, ConnectionsPastTheCapGet503) {
  unsigned short port = Start({"--max-connections", "3"}).Port();
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) held.push_back(OpenSocket(port));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the server accept them
  // The fourth connection sends no request at all, so the 503 must come from the connection count
  // alone.
  int extra = OpenSocket(port);
  bool closed = false;
  std::string answer = ReadUntilClosed(extra, &closed);
  EXPECT_THAT(answer, testing::HasSubstr("503 Service Unavailable"));
  EXPECT_TRUE(closed);
  close(extra);
  close(held.back());
  held.pop_back();
  int status = 0;
  // The server needs a moment to notice the closed socket, so this tries up to 50 times, 50 ms
  // apart. Each try opens a new client, because a connection refused at the cap is closed.
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    status = HttpClient(port).Send("GET", "/v1/health").status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status, 200) << "a freed place is taken again";
  for (int fd : held) close(fd);
}

// Reads, writes and watches all say "unavailable" when the database is gone;
// a read never says the document does not exist.
TEST_F(HttpLimits, WithoutTheDatabaseEveryRequestGets503) {
  HttpClient client(Start().Port());
  // Proves the server works and that ABCDE exists before the database is taken away; ZZZZZ is not
  // written, so both a present and an absent document are asked for below.
  ASSERT_EQ(client.Send("PUT", DocumentTarget("AccountInfo", "ABCDE"), R"({"Coins":5})", kAdmin).status, 200);
  // PostgreSQL cannot drop the database a session is connected to, hence the connection to another
  // one. FORCE ends the server's open sessions, which would otherwise block the drop.
  PgDirect admin(ClusterConninfo("postgres"));
  ASSERT_TRUE(admin.Execute("DROP DATABASE " + database.Name() + " WITH (FORCE)"));
  for (const auto& [method, target] :
       std::vector<std::pair<std::string, std::string>>{{"GET", DocumentTarget("AccountInfo", "ABCDE")},
                                                        {"GET", DocumentTarget("AccountInfo", "ZZZZZ")},
                                                        {"PUT", DocumentTarget("AccountInfo", "ABCDE")},
                                                        {"GET", "/v1/watch/FriendsList/ABCDE"},
                                                        {"GET", "/v1/health"}}) {
    HttpReply reply = client.Send(method, target, "{}", kAdmin);
    EXPECT_EQ(reply.status, 503) << method << " " << target << ": " << reply.body;
    EXPECT_EQ(reply.body.find("exists"), std::string::npos);
    EXPECT_EQ(reply.headers["retry-after"], "1");
  }
}

}  // namespace
}  // namespace zr::server_test
