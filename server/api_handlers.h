#pragma once

#include <cstdint>
#include <optional>

#include "server/api_request.h"
#include "server/caller.h"
#include "server/pg_connection.h"
#include "server/pg_reads.h"
#include "server/pg_writer.h"
#include "server/provider_token_verifier.h"
#include "server/top_query_cache.h"

namespace zr::server {

// What every handler may use. Shared by all requests; only the cache changes.
struct ApiServices {
  const PgReads& reads;
  const PgWriter& writer;
  const ProviderTokenVerifier* verifier;  // nullptr: provider sign-in is not configured
  std::int64_t maxQueryRows;
  TopQueryCache& topQueries;
};

// One request on a database connection, its caller already known.
struct ApiCall {
  PgConnection& connection;
  const Caller& caller;
  const ApiRequest& request;
  const ApiServices& services;
};

// Documents: path documents/<collection>/<id>; commit; friends/<owner>/append.
ApiResponse GetDocument(const ApiCall& call);
// The answer to a GET of a document the caller may read, from its read in WireText form.
ApiResponse DocumentAnswer(const Caller& caller, const std::string& collection, const DocumentRead& read);
ApiResponse PutDocument(const ApiCall& call);
ApiResponse PatchDocument(const ApiCall& call);
ApiResponse CommitWrites(const ApiCall& call);
ApiResponse AppendFriend(const ApiCall& call);

// Queries and counts: query, count.
ApiResponse RunQuery(const ApiCall& call);
// A query answered from the top-query cache without a database thread, or a
// refusal; nullopt when it needs the database (RunQuery).
std::optional<ApiResponse> KeptQueryAnswer(const Caller& caller, const ApiRequest& request,
                                           const ApiServices& services);
ApiResponse RunCount(const ApiCall& call);

// The operator's statistics page: statistics, statistics/find.
ApiResponse AccountStatistics(const ApiCall& call);
ApiResponse FindAccountByName(const ApiCall& call);

// Accounts: accounts, sign-in, link.
ApiResponse CreateAccount(const ApiCall& call);
ApiResponse SignIn(const ApiCall& call);
ApiResponse LinkProvider(const ApiCall& call);

}  // namespace zr::server
