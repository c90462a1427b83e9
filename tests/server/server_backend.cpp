#include "server_backend.h"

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
      _store(std::make_unique<server_test::RemoteTestStore>(queue, _server.Port(), "Admin test-admin-key")) {}

void ServerBackend::BreakNextRead(const std::string& collection, const std::string& id) {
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
