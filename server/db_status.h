#pragma once

#include "server/pg_connection.h"

namespace zr::server {

// How a database operation ended, as the API reports it.
enum class DbStatus {
  Ok,
  NotFound,     // an update of a missing document
  Conflict,     // a version precondition did not hold
  Forbidden,    // an access rule refused one of the writes; nothing was written
  Invalid,      // the request asked for something the store refuses (names, limits)
  TooLarge,     // the result has more rows than one answer may carry
  Contended,    // a serialization failure or deadlock: the transaction may run again
  Unavailable,  // the database cannot be reached
  Failed,       // anything else: damaged data, a bug
};

inline DbStatus FromFailure(PgFailure failure) {
  switch (failure) {
    case PgFailure::None:
      return DbStatus::Ok;
    case PgFailure::Conflict:
      return DbStatus::Contended;
    case PgFailure::Unavailable:
      return DbStatus::Unavailable;
    case PgFailure::Other:
      return DbStatus::Failed;
  }
  return DbStatus::Failed;
}

}  // namespace zr::server
