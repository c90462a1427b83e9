#pragma once

#include <string>
#include <vector>

#include "server/caller.h"

namespace zr::server {

// One API request as the HTTP layer hands it over.
struct ApiRequest {
  std::string method;             // "GET", "PUT", ...
  std::vector<std::string> path;  // percent-decoded segments after "/v1"
  std::string body;
  std::string authorization;  // the Authorization header, never logged
};

// The answer: a JSON body with its status, or the start of a document watch.
struct ApiResponse {
  int status = 200;
  std::string body;
  int retryAfterSeconds = 0;  // sent as Retry-After when above 0
  bool watch = false;
  std::string collection;  // the watched document
  std::string id;
};

}  // namespace zr::server
