#pragma once

#include <string>

namespace zr::server {

// Who sent a request, as its Authorization header proved.
struct Caller {
  enum class Kind {
    Anonymous,  // no credentials: may only create an account or sign in
    Player,     // a device secret: the account it was issued to
    Operator,   // the operator key: the statistics reads
    Admin,      // the admin key: every operation on every document
  };
  Kind kind = Kind::Anonymous;
  std::string accountId;  // players only
};

}  // namespace zr::server
