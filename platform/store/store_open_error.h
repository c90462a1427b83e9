#pragma once

#include <string>

namespace zr {

// Why a store's file could not be opened, in the kinds a player can act on.
enum class StoreOpenProblem {
  Missing,     // no file there, and the caller asked not to create one
  Damaged,     // not a database, or its check found damage; the file is left as it is
  InUse,       // another program holds the file's lock
  ReadOnly,    // the file or its folder cannot be written
  DiskFull,    // no room to write
  CannotOpen,  // no access to it, or its folder is gone
  Other,
};

struct StoreOpenError {
  StoreOpenProblem problem = StoreOpenProblem::Other;
  std::string message;  // the backend's own words, for the log
};

}  // namespace zr
