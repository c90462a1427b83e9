#include "server_backend.h"

#include "wait_for.h"

namespace zr::store_test {

namespace {

server_test::ServerOptions Options(const server_test::TestDatabase& database) {
  server_test::ServerOptions options;
  options.conninfo = database.Conninfo();
  return options;
}

}  // namespace

ServerBackend::ServerBackend()
    : _server(Options(_database)),
      _store(server_test::OpenTestRemoteStore(queue, _server.Port(), "Admin test-admin-key", _cache)) {}

void ServerBackend::BreakNextRead(const std::string& collection, const std::string& id) {
  // The writes before it must have reached the server, or they would mend it.
  std::optional<std::size_t> left;
  _store->SendQueuedNow([&](std::size_t count) { left = count; });
  EXPECT_TRUE(server_test::WaitFor(queue, [&] { return left.has_value(); }));
  EXPECT_EQ(left, 0u);
  server_test::PgDirect database(_database.Conninfo());
  // Valid JSON, but not a document: the timestamp tag holds text.
  EXPECT_TRUE(database.Execute("UPDATE documents SET data = '{\"Broken\":{\"$ts\":\"noon\"}}' WHERE collection = '" +
                               collection + "' AND id = '\\x" +
                               [&] {
                                 std::string hex;
                                 static constexpr char kDigits[] = "0123456789abcdef";
                                 for (unsigned char c : id) hex += {kDigits[c >> 4], kDigits[c & 0xF]};
                                 return hex;
                               }() +
                               "'"));
}

}  // namespace zr::store_test
