#pragma once

#include <string>

#include "platform/clock.h"

namespace zr::accounts_bench {

// A SQLite store file of `accounts` account documents, built once per size in
// a temp folder with one bulk insert, then opened with the game's schema (its
// indexes built by sorting the rows already there, the trigram index filled in
// one pass). The accounts look like a live game's at kNow: a tenth of them
// played within the day and one in a hundred within the hour, a quarter own
// more than the starting theme, and names are made of common syllables, so
// short parts of names are common and long ones rare.
struct AccountsFile {
  std::string path;
  int accounts = 0;
  std::string rareName;  // the whole name of one account near the end in ID order
  double buildSeconds = 0;
};

inline const UtcTime kNow = UtcTime(std::chrono::seconds(1'748'779'200));  // 2025-06-01 12:00 UTC

const AccountsFile& Accounts(int accounts);
void RemoveBuiltFiles();

}  // namespace zr::accounts_bench
