#include "server_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace zr::server_test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

std::string ClusterHost() {
  const char* host = std::getenv("ZR_TEST_PG_HOST");
  return host != nullptr && *host != '\0' ? host : ZR_TEST_PG_DEFAULT_HOST;
}

// Reads the line the server prints once it listens, within the deadline.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    pollfd descriptor{fd, POLLIN, 0};
    if (poll(&descriptor, 1, 50) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return line;
}

std::vector<std::string> ServerArguments(const ServerOptions& options) {
  std::vector<std::string> arguments = {
      ZR_SERVER_BINARY, "--port", "0", "--database", options.conninfo, "--threads", "2", "--db-threads", "4"};
  if (options.testSchema) {
    for (const char* flag :
         {"--schema-ranked", "Score", "--schema-equality", "Auth.FacebookID", "--schema-counted", "Counted:Score"}) {
      arguments.emplace_back(flag);
    }
  }
  if (!options.issuerKeyPath.empty()) {
    arguments.emplace_back("--issuer-key");
    arguments.push_back(options.issuerKeyPath);
  }
  arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
  return arguments;
}

}  // namespace

std::string ClusterConninfo(const std::string& name) {
  return "host=" + ClusterHost() + " user=postgres dbname=" + name + " connect_timeout=5";
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  _name = "zrt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  PgDirect admin(ClusterConninfo("postgres"));
  EXPECT_TRUE(admin.Execute("CREATE DATABASE " + _name)) << "is the test cluster running? "
                                                            "(bash tools/pg_test_cluster.sh start build/pg-test)";
}

TestDatabase::~TestDatabase() {
  PgDirect admin(ClusterConninfo("postgres"));
  admin.Execute("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
}

PgDirect::PgDirect(const std::string& conninfo) : _conn(PQconnectdb(conninfo.c_str())) {
  EXPECT_EQ(PQstatus(_conn), CONNECTION_OK) << PQerrorMessage(_conn);
}

PgDirect::~PgDirect() { PQfinish(_conn); }

bool PgDirect::Execute(const std::string& sql) {
  PGresult* result = PQexec(_conn, sql.c_str());
  ExecStatusType status = PQresultStatus(result);
  bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok) ADD_FAILURE() << sql << ": " << PQerrorMessage(_conn);
  PQclear(result);
  return ok;
}

std::vector<std::string> PgDirect::Column(const std::string& sql) {
  PGresult* result = PQexec(_conn, sql.c_str());
  std::vector<std::string> values;
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql << ": " << PQerrorMessage(_conn);
  } else {
    for (int row = 0; row < PQntuples(result); ++row) {
      values.push_back(PQgetisnull(result, row, 0) ? "<null>" : PQgetvalue(result, row, 0));
    }
  }
  PQclear(result);
  return values;
}

std::string PgDirect::Scalar(const std::string& sql) {
  std::vector<std::string> values = Column(sql);
  return values.empty() ? "<none>" : values[0];
}

ServerProcess::ServerProcess(ServerOptions options) {
  static std::atomic<int> counter{0};
  _logPath = (std::filesystem::temp_directory_path() /
              ("zr_server_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".log"))
                 .string();
  std::vector<std::string> arguments = ServerArguments(options);
  int out[2];
  if (pipe(out) != 0) return;
  _pid = fork();
  if (_pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int log = open(_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(log, STDERR_FILENO);
    close(out[0]);
    setenv("ZR_ADMIN_KEY", options.adminKey.c_str(), 1);
    setenv("ZR_OPERATOR_KEY", options.operatorKey.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line = ReadLine(out[0], std::chrono::seconds(20));
  close(out[0]);
  std::size_t colon = line.rfind(':');
  if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
    ADD_FAILURE() << "the server did not start: " << line << "\n" << Log();
    Kill(SIGKILL);
    WaitExit(std::chrono::seconds(5));
    return;
  }
  _port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
  if (_pid > 0) {
    Kill(SIGTERM);
    if (!WaitExit(std::chrono::seconds(10))) {
      Kill(SIGKILL);
      WaitExit(std::chrono::seconds(5));
    }
  }
  std::error_code ignored;
  std::filesystem::remove(_logPath, ignored);
}

std::string ServerProcess::Log() const {
  std::ifstream file(_logPath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void ServerProcess::Kill(int signal) {
  if (_pid > 0) kill(_pid, signal);
}

bool ServerProcess::WaitExit(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (_pid > 0) {
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _pid = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

HttpClient::HttpClient(unsigned short port, std::chrono::milliseconds timeout) : _port(port), _timeout(timeout) {}

HttpClient::~HttpClient() = default;

bool HttpClient::Connect() {
  _socket = std::make_unique<asio::ip::tcp::socket>(_io);
  boost::system::error_code error;
  _socket->connect({asio::ip::make_address("127.0.0.1"), _port}, error);
  if (error) _socket.reset();
  return _socket != nullptr;
}

// Asynchronous under the hood, so the whole exchange is bounded by the timeout.
HttpReply HttpClient::Exchange(const std::string& method, const std::string& target, const std::string& body,
                               const std::string& authorization) {
  http::request<http::string_body> request{http::string_to_verb(method), target, 11};
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::content_type, "application/json");
  if (!authorization.empty()) request.set(http::field::authorization, authorization);
  request.body() = body;
  request.prepare_payload();
  request.keep_alive(true);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  boost::system::error_code failure = asio::error::timed_out;
  http::async_write(*_socket, request, [&](boost::system::error_code error, std::size_t) {
    if (error) {
      failure = error;
      return;
    }
    http::async_read(*_socket, buffer, parser,
                     [&](boost::system::error_code readError, std::size_t) { failure = readError; });
  });
  _io.restart();
  _io.run_for(_timeout);
  HttpReply reply;
  if (failure) {
    _socket.reset();  // closing cancels what is still pending
    _io.restart();
    _io.poll();
    return reply;
  }
  auto& response = parser.get();
  reply.status = response.result_int();
  reply.body = response.body();
  for (const auto& field : response) {
    std::string name(field.name_string());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers[name] = std::string(field.value());
  }
  if (!response.keep_alive()) _socket.reset();
  return reply;
}

// A kept-alive connection the server has closed fails at once; one fresh try.
HttpReply HttpClient::Send(const std::string& method, const std::string& target, const std::string& body,
                           const std::string& authorization) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool fresh = _socket == nullptr;
    if (fresh && !Connect()) return {};
    HttpReply reply = Exchange(method, target, body, authorization);
    if (reply.status != 0 || fresh) return reply;
    _socket.reset();
  }
  return {};
}

std::string Escape(const std::string& segment) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : segment) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    }
  }
  return escaped;
}

std::string DocumentTarget(const std::string& collection, const std::string& id) {
  return "/v1/documents/" + Escape(collection) + "/" + Escape(id);
}

}  // namespace zr::server_test
