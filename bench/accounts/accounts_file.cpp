/*
 * Builds SQLite files full of made-up accounts for benchmarks and remembers them by size for the
 * life of the process. Accounts creates the store with an empty schema, lets Fill write the rows
 * through SQLite directly, then opens the store again with the game's schema. That order matters:
 * Fill creates no table itself, and the later schema finds the rows already in place. Account
 * details come from Mix on the row number, so they do not change from run to run. RemoveBuiltFiles
 * belongs at the very end, as the remembered entries still name the files it deletes.
 */
#include "accounts_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "accounts/account_info.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/store/sqlite_document_store.h"
#include "bench/scattered_ids.h"
#include "platform/store/sqlite_sql.h"

namespace zr::accounts_bench {
namespace {

std::uint64_t Mix(std::uint64_t i, std::uint64_t salt) {
  // Unsigned overflow wraps, which is well defined and wanted here. Adding 1 keeps row 0 from
  // reducing the product to zero. A different salt gives the same row another, separate-looking
  // number for each detail.
  std::uint64_t mixed = (i + 1) * 0x9E3779B97F4A7C15ull + salt;
  mixed ^= mixed >> 31;
  mixed *= 0xBF58476D1CE4E5B9ull;
  return mixed ^ (mixed >> 29);
}

std::string NameOf(std::uint64_t i) {
  static constexpr std::array<const char*, 24> kSyllables = {"ka", "ri", "zo", "mel", "an", "to", "sa", "lu",
                                                             "ne", "vi", "ro", "da", "mi", "el", "or", "jo",
                                                             "ta", "ki", "be", "ly", "na", "so", "ar", "ex"};
  std::uint64_t bits = Mix(i, 1);
  std::string name;
  // Two to four syllables. If bits were 50, there would be 4: dividing by 24 leaves 2, then 0, and
  // adding s picks entries 2, 1, 2 and 3. That gives "Zorizomel", and as bits ends at 0, which is
  // even, "0" is added.
  const int syllables = 2 + static_cast<int>(bits % 3);
  for (int s = 0; s < syllables; ++s) {
    bits /= 24;
    name += kSyllables[(bits + static_cast<std::uint64_t>(s)) % 24];
  }
  // Works because the syllables are all lower-case ASCII.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  if (bits % 2 == 0) name += std::to_string(bits % 1000);
  return name;
}

AccountInfo AccountOf(std::uint64_t i) {
  AccountInfo account;
  account.AccountID = bench::ScatteredAccountId(i);
  account.DisplayName = NameOf(i);
  const std::uint64_t age = Mix(i, 2) % (2ull * 365 * 24 * 3600);
  account.CreatedTime = kNow - std::chrono::seconds(age);
  const std::uint64_t activity = Mix(i, 3) % 100;
  // Of 100 activity values, 0 means seen within the hour, 1 to 9 within the day, and the rest
  // between 1 and 366 days ago.
  std::uint64_t since = activity == 0 ? Mix(i, 4) % 3600
                        : activity < 10 ? Mix(i, 4) % (24 * 3600)
                                        : 24 * 3600 + Mix(i, 4) % (365 * 24 * 3600);
  // No one logs in before the account exists: one made 10 days ago but drawn as last seen 200 days
  // ago becomes last seen 10 days ago.
  if (since > age) since = age;
  account.LastLoginTime = kNow - std::chrono::seconds(since);
  account.UnlockedThemes = {1};
  // The extra theme is one of 2 to 8, so it never repeats theme 1.
  if (Mix(i, 5) % 4 == 0) account.UnlockedThemes.push_back(2 + static_cast<std::int32_t>(Mix(i, 6) % 7));
  account.Coins = static_cast<std::int32_t>(Mix(i, 7) % 500);
  return account;
}

void OpenWith(const std::string& path, StoreSchema schema) {
  MainThreadQueue queue;
  SqliteStoreOptions options;
  options.path = path;
  options.schema = std::move(schema);
  // The store is opened for its effect on the file, and the result is only compared with null.
  if (SqliteDocumentStore::Open(queue, options) == nullptr) std::fprintf(stderr, "cannot open %s\n", path.c_str());
}

// Every account in one transaction; returns the name of the account with the
// highest ID.
std::string Fill(const std::string& path, int accounts) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // A negative size is in KiB, so this allows about 1 GB of pages to stay in memory during the
  // insert.
  sqlite3_exec(db, "PRAGMA cache_size=-1000000", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  std::string_view sql = sqlite_sql::WriteDocumentSql();
  sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &insert, nullptr);
  std::string lastId, lastName;
  for (int i = 0; i < accounts; ++i) {
    AccountInfo account = AccountOf(static_cast<std::uint64_t>(i));
    std::string json = *EncodeRecordJson(account);
    // The literal lives for the whole program, so SQLite need not copy it. The ID and the JSON end
    // with each pass of the loop and are bound as copies.
    sqlite3_bind_text(insert, 1, "AccountInfo", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, account.AccountID.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, json.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // Makes the statement ready to run again; the next pass replaces all three values.
    sqlite3_reset(insert);
    // The highest ID so far is tracked because rows need not arrive in ID order. With no accounts
    // the returned name is empty.
    if (account.AccountID > lastId) {
      lastId = account.AccountID;
      lastName = account.DisplayName;
    }
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Moves what is in the write-ahead log into the main file and empties the log, so the next open
  // starts from a complete database file.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return lastName;
}

std::filesystem::path Folder() {
  // The process ID keeps two benchmark runs at the same time out of each other's files.
  return std::filesystem::temp_directory_path() / ("zr_accounts_bench_" + std::to_string(::getpid()));
}

}  // namespace

const AccountsFile& Accounts(int accounts) {
  static std::map<int, std::unique_ptr<AccountsFile>> built;
  // A new size gets a null slot here, which the next line tells apart from a finished one. The
  // files sit behind pointers, so references handed out earlier stay valid as the map grows.
  auto& slot = built[accounts];
  if (slot) return *slot;
  slot = std::make_unique<AccountsFile>();
  AccountsFile& file = *slot;
  std::filesystem::create_directories(Folder());
  file.path = (Folder() / ("accounts_" + std::to_string(accounts) + ".db")).string();
  file.accounts = accounts;
  auto start = std::chrono::steady_clock::now();
  OpenWith(file.path, StoreSchema{});
  file.rareName = Fill(file.path, accounts);
  // Both times count from the same start: this one covers creating the store and inserting,
  // buildSeconds those and the second open.
  const double filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  OpenWith(file.path, GameStoreSchema());
  file.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "built %d accounts in %.1f s (bulk insert %.1f s, then indexes and trigram index)\n",
               accounts, file.buildSeconds, filled);
  return file;
}

void RemoveBuiltFiles() {
  // Passing an error code makes a failed removal silent instead of throwing during clean-up.
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace zr::accounts_bench
