/*
 * Forks a child that plays the game on a SQLite file, kills it, then reads the file in the parent
 * and compares its documents with each other. One-byte reports through a pipe are the only word
 * the parent gets from the child, and they decide when the kill falls. The child leaves only by
 * the kill or by an exit code of its own, and that code makes the run a harness error. The order
 * is fixed: kill, reap, drain the pipe, and only then load the documents into a map and check them
 * account by account.
 */
#include "kill_round_writer.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "accounts/account_collections.h"
#include "accounts/account_info.h"
#include "accounts/account_utility.h"
#include "accounts/pending_writes_utility.h"
#include "app/game_services.h"
#include "common/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/store/sqlite_document_store.h"
#include "platform/store/store_schema.h"
#include "platform/store/value_json.h"
#include "platform/testing/device_doubles.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_preferences.h"
#include "platform/testing/seeded_random.h"
#include "records/challenges_info.h"
#include "records/challenges_utility.h"
#include "records/dailies_info.h"
#include "records/dailies_utility.h"
#include "round/round_end.h"
#include "shell/player_sign_up.h"
#include "words/round_results.h"

namespace zr::round_test {
namespace {

// CheckAccount indexes its leaderboard name arrays with this array's positions, so the order here
// and there must stay the same.
constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard};
constexpr int kGuesses = 6;
// The guesses of a solved challenge word and of a missed one.
constexpr int kSolvedAt = 1;
// Challenge records yield only counts of solved and missed words, not guesses, so CheckAccount
// prices them with these two constants. EndOneRound must end challenge words at exactly these
// guesses or the expected coins come out wrong.
constexpr int kMissedAfter = 6;

// --- the child: the game, ending rounds until it is killed -------------------------

// A board that is nothing but its round and outcome.
class SoakBoard : public Component, public RoundBoard {
 public:
  // The board passes itself twice, as the component and as the round board. _roundEnd is declared
  // last, so the round and its outcome are already set when it receives them.
  SoakBoard(Preferences& preferences, CurrentRoundInfo round, int guesses, bool correct)
      : _round(std::move(round)), _guesses(guesses), _correct(correct), _roundEnd(*this, *this, preferences) {}

  const CurrentRoundInfo& RoundInfo() const override { return _round; }
  int CurrentGuess() const override { return _guesses; }
  bool IsCorrect() const override { return _correct; }
  std::string GetResultsString() const override { return "Zirurize! " + _round.CurrentWord; }
  RoundEndScreen EndScreen() const override { return {}; }
  void MoveToPlayScene() override {}
  void End() { _roundEnd.OnFinishedRound(); }

 private:
  CurrentRoundInfo _round;
  int _guesses;
  bool _correct;
  RoundEnd _roundEnd;
};

// A single byte cannot be half written, so a report is either in the pipe or was never made when
// the kill lands. What is in the pipe outlives the child.
void Report(int fd, char what) {
  if (::write(fd, &what, 1) != 1) ::_exit(3);
}

// Steps frames until `done` holds; the store answers from its own thread.
void StepUntil(Engine& engine, const std::function<bool()>& done) {
  // There is no time limit here: a wait that never ends lasts until the parent's own deadline
  // brings the kill.
  while (!done()) {
    engine.Step();
    std::this_thread::yield();
  }
}

// Logs the file's account in (and loads its records), or signs a new player up.
void StartPlayer(Engine& engine, DocumentStore& store, Preferences& preferences) {
  // Both locals are written by the query's callback through references, so the function must wait
  // for the answer before it goes on.
  std::optional<std::string> stored;
  bool answered = false;
  store.RunQuery(Query::All("AccountInfo"), [&](StoreStatus status, const QuerySnapshot& result) {
    if (status != StoreStatus::Ok) ::_exit(4);
    if (result.Count() > 0) stored = result.Documents.front().Id;
    answered = true;
  });
  StepUntil(engine, [&] { return answered; });
  int loads = 0;
  auto counted = [&loads] { ++loads; };
  auto failed = [] { ::_exit(5); };
  if (stored) {
    // The child's preferences start empty in memory, so the account id has to come back from the
    // file before the login can use it.
    WritePref(preferences, PrefKeys::AccountId, *stored);
    AccountUtility::Instance->LoginLocalAccount(counted, failed, failed);
    // The records are asked for only after the login has reported; until then the count can only
    // be 0 or 1.
    StepUntil(engine, [&] { return loads == 1; });
    DailiesUtility::Instance->GrabPlayerDaily(counted, failed);
    ChallengesUtility::Instance->GrabPlayerChallenges(counted, failed);
  } else {
    SignUpNewPlayer("Soak Player", counted, failed);
  }
  // Three reports end both paths: login, dailies and challenges for a stored account, or three
  // calls from the sign-up, which gets the same callback.
  StepUntil(engine, [&] { return loads == 3; });
}

// Even `n` ends a daily and odd `n` a challenge word, about two in three of them solved. The draws
// come from the caller's generator, so one seed gives one sequence of rounds.
void EndOneRound(Engine& engine, Preferences& preferences, std::mt19937& draw, int n) {
  const Difficulty difficulty = kDifficulties[draw() % 3];
  const bool daily = n % 2 == 0;
  const bool correct = draw() % 3 != 0;
  int guesses = correct ? kSolvedAt : kMissedAfter;
  // Only a solved daily varies its guesses, since a daily entry stores its tries. A draw with
  // remainder 4 gives 5 guesses; a missed daily stays at 6.
  if (daily && correct) guesses = 1 + static_cast<int>(draw() % kGuesses);
  const std::string word = difficulty == Difficulty::Hard ? "PLANET" : "CRANE";
  GameObject& object = engine.CreateObject("Board");
  auto& board = object.AddComponent<SoakBoard>(
      preferences, CurrentRoundInfo{word, kGuesses, difficulty, daily ? RoundType::Daily : RoundType::Challenge},
      guesses, correct);
  board.End();
  Destroy(object);
}

// Never returns, so the forked copy cannot run on into the test code it inherited. `_exit` also
// skips the parent's copied exit handlers and output buffers. The codes are 2 for a store that
// does not open, 3 for a failed report, 4 for the account query, 5 for login or loading and 6 for
// unsaved progress.
[[noreturn]] void PlayUntilKilled(const std::string& path, int fd, unsigned seed) {
  SetLogSink([](std::string_view) {});  // thousands of runs; the exit code tells a failure
  FakeClock clock;
  MemoryPreferences preferences;
  SeededRandom random(seed);
  DeviceDoubles doubles;
  VirtualFrameClock frames;
  Engine engine(frames);
  SqliteStoreOptions options;
  options.path = path;
  options.schema = GameStoreSchema();
  auto store = SqliteDocumentStore::Open(engine.MainThread(), options);
  if (store == nullptr) ::_exit(2);
  // Of all these parts only the store's file outlasts the kill. Preferences, clock and devices are
  // new in each child.
  GamePlatform platform{*store,
                        preferences,
                        clock,
                        random,
                        doubles.audio,
                        doubles.clipboard,
                        doubles.shareSheet,
                        doubles.screenCapture,
                        doubles.webLinks,
                        doubles.adverts,
                        doubles.notifications,
                        doubles.facebook,
                        doubles.apple,
                        doubles.googlePlay,
                        DefaultGameSettings(),
                        AudioAssets{},
                        {},
                        "CRANE\nPLANET\n",
                        "CRANE\nPLANET\n",
                        DigitGrouping{}};
  GameServices services = CreateGameServices(engine, platform);
  engine.RunFrames(1);
  // Sent before the sign-up or login begins, so a run with 0 rounds has its kill timed from this
  // point and can land in the middle of StartPlayer.
  Report(fd, 'S');
  StartPlayer(engine, *store, preferences);
  Report(fd, 'L');
  std::mt19937 draw(seed);
  for (int n = 0;; ++n) {
    EndOneRound(engine, preferences, draw, n);
    // A day passes after every round, so no two dailies share one: those of n = 0 and n = 2 lie 48
    // hours apart.
    clock.Advance(std::chrono::hours(24));
    // The report may go out only after the writes are done and nothing is left unsaved, because
    // the parent takes each 'R' as a stored round. A kill between the last write and the report
    // leaves one round more in the file than was acknowledged, which is why the stored count may
    // exceed the reported one.
    StepUntil(engine, [&] { return services.pendingWrites->Idle(); });
    if (services.pendingWrites->HasUnsavedProgress()) ::_exit(6);
    Report(fd, 'R');
  }
}

// --- the parent: the kill and the check ----------------------------------------------

struct Reports {
  // Both fields add up over several ReadReports calls, so the reading after the kill continues the
  // earlier count.
  int rounds = 0;
  bool started = false;
};

// Reads reports until `enough` holds, the child ended or time ran out.
void ReadReports(int fd, Reports& reports, const std::function<bool(const Reports&)>& enough,
                 std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  char buffer[256];
  while (!enough(reports) && std::chrono::steady_clock::now() < end) {
    pollfd waiting{fd, POLLIN, 0};
    // Short waits let the deadline be checked even when the child is silent. An interrupted poll
    // is simply tried again.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // Zero bytes mean that no write end is open any more. That works only because the parent
    // closes its own copy right after the fork.
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i) {
      // One read can bring several reports: "SLRR" sets `started` and adds 2 rounds, while 'L'
      // changes neither field.
      reports.started |= buffer[i] == 'S';
      reports.rounds += buffer[i] == 'R';
    }
  }
}

using Documents = std::map<std::string, std::map<std::string, ValueMap>>;

// Gives the first column of the first row: nothing when the statement fails or has no row, an
// empty text for NULL. The text is copied before the finalize, which ends the life of SQLite's
// pointer.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::optional<std::string> text;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* column = sqlite3_column_text(statement, 0);
    text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
  }
  sqlite3_finalize(statement);
  return text;
}

bool ReadFile(const std::string& path, Documents& documents, RoundKillResult& result) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    result.error = "cannot reopen the file";
    // SQLite usually hands out a connection even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return false;
  }
  result.integrityOk = QueryText(db, "PRAGMA integrity_check") == "ok";
  sqlite3_stmt* statement = nullptr;
  bool ok = sqlite3_prepare_v2(db, "SELECT collection, id, data FROM documents", -1, &statement, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(statement) == SQLITE_ROW) {
    auto text = [&](int column) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    std::optional<ValueMap> data = DecodeDocumentJson(text(2));
    if (!data) {
      result.error = "a stored document does not decode";
      ok = false;
      break;
    }
    documents[text(0)][text(1)] = std::move(*data);
  }
  // Reached after a decoding failure as well. The statement must go first, since sqlite3_close
  // refuses a connection that still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// The result points into `documents` and holds only while that map is unchanged; null means the
// collection or the id is absent.
const ValueMap* Find(const Documents& documents, std::string_view collection, const std::string& id) {
  auto found = documents.find(std::string(collection));
  if (found == documents.end()) return nullptr;
  auto document = found->second.find(id);
  return document == found->second.end() ? nullptr : &document->second;
}

// A field that is absent or not an integer reads as -1, so it cannot pass for a best of 0.
std::int32_t RowValue(const ValueMap& row, const char* field) {
  auto found = row.find(field);
  const std::int64_t* value = found != row.end() ? found->second.If<std::int64_t>() : nullptr;
  return value != nullptr ? static_cast<std::int32_t>(*value) : -1;
}

// Every disagreement is counted, but only the first is described.
void Disagree(int& count, RoundKillResult& result, const std::string& what) {
  ++count;
  if (result.detail.empty()) result.detail = what;
}

// Coins, rounds and rows of one complete account against its records.
void CheckAccount(const Documents& documents, const std::string& id, RoundKillResult& result) {
  // The results of Find are dereferenced unchecked here and below, so call this only for an
  // account that CheckDocuments found complete.
  const auto account = RecordFromMap<AccountInfo>(*Find(documents, "AccountInfo", id));
  const auto dailies = RecordFromMap<DailiesInfo>(*Find(documents, "DailyInfos", id));
  const auto challenges = RecordFromMap<ChallengesInfo>(*Find(documents, "ChallengeInfos", id));
  const char* dailyRows[] = {"EasyDailyLeaderboard", "MediumDailyLeaderboard", "HardDailyLeaderboard"};
  const char* challengeRows[] = {"EasyChallengeLeaderboard", "MediumChallengeLeaderboard", "HardChallengeLeaderboard"};
  std::int64_t paid = 0;
  bool rowsAgree = true;
  for (int i = 0; i < 3; ++i) {
    const Difficulty difficulty = kDifficulties[i];
    const DailyGroup& daily = *GroupOf(dailies, difficulty);
    for (const DailyEntry& entry : daily.DailyEntries) {
      paid += GetCoinsEarned(RoundType::Daily, difficulty, entry.Tries, entry.Correct);
    }
    const ChallengeGroup& challenge = *GroupOf(challenges, difficulty);
    // Each miss closes a run, so the finished runs count the misses and their values sum up the
    // words solved before them. With finished runs {2, 0} and 3 current entries, 5 words were
    // solved and 2 missed, which makes 7 challenge rounds.
    std::int64_t solved = static_cast<std::int64_t>(challenge.CurrentEntries.size());
    for (std::int32_t run : challenge.FinishedRuns) solved += run;
    const auto missed = static_cast<std::int64_t>(challenge.FinishedRuns.size());
    paid += solved * GetCoinsEarned(RoundType::Challenge, difficulty, kSolvedAt, true) +
            missed * GetCoinsEarned(RoundType::Challenge, difficulty, kMissedAfter, false);
    result.roundsStored += static_cast<int>(daily.DailyEntries.size() + solved + missed);
    rowsAgree &= RowValue(*Find(documents, dailyRows[i], id), "BestStreak") == daily.BestStreak;
    rowsAgree &= RowValue(*Find(documents, challengeRows[i], id), "HighestScore") == challenge.BestScore;
  }
  if (paid != account.Coins) {
    Disagree(result.coinsDisagree, result,
             "account " + id + " holds " + std::to_string(account.Coins) + " coins, its records paid " +
                 std::to_string(paid));
  }
  if (!rowsAgree) Disagree(result.rowsDisagree, result, "a leaderboard row of " + id + " is not its record's best");
}

void CheckDocuments(const Documents& documents, RoundKillResult& result) {
  auto accounts = documents.find("AccountInfo");
  // A kill before the sign-up was stored leaves no account. All counts then stay 0, and only the
  // integrity check decides whether the run agrees.
  if (accounts == documents.end()) return;
  for (const auto& [id, data] : accounts->second) {
    ++result.accounts;
    std::vector<std::string> needed{"FriendsList", "DailyInfos", "ChallengeInfos"};
    for (std::string_view board : AccountCollections::kLeaderboards) needed.emplace_back(board);
    bool complete = true;
    for (const std::string& collection : needed) {
      if (Find(documents, collection, id) != nullptr) continue;
      complete = false;
      Disagree(result.incompleteAccounts, result, "account " + id + " has no " + collection);
      // One missing document is enough, so an account counts once however many it lacks.
      break;
    }
    if (complete) CheckAccount(documents, id, result);
  }
}

}  // namespace

RoundKillResult RunKilledRounds(const std::string& path, int roundsBeforeKill, int extraMicros, unsigned seed) {
  RoundKillResult result;
  int fds[2];
  if (::pipe(fds) != 0) {
    result.error = "pipe";
    return result;
  }
  pid_t child = ::fork();
  if (child < 0) {
    result.error = "fork";
    return result;
  }
  if (child == 0) {
    ::close(fds[0]);
    PlayUntilKilled(path, fds[1], seed);
  }
  ::close(fds[1]);
  // `started` is asked for besides the rounds because 0 rounds would hold at once, and the kill
  // would then come before the services exist.
  Reports reports;
  ReadReports(
      fds[0], reports, [&](const Reports& r) { return r.started && r.rounds >= roundsBeforeKill; },
      std::chrono::seconds(20));
  ::usleep(static_cast<useconds_t>(extraMicros));
  ::kill(child, SIGKILL);
  // Waiting for the child's end ensures that its file locks are gone before the parent opens the
  // file.
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reports written before the kill are still in the pipe.
  ReadReports(
      fds[0], reports, [](const Reports&) { return false; }, std::chrono::milliseconds(100));
  ::close(fds[0]);
  // Taken only after the second reading, which picks up rounds reported during the extra delay.
  result.roundsAcknowledged = reports.rounds;
  // Only death by a signal is a valid run. A child that exited by itself failed at one of its own
  // checks, and its file is not examined.
  if (!WIFSIGNALED(status)) {
    std::ostringstream message;
    message << "the game ended by itself with status " << WEXITSTATUS(status);
    result.error = message.str();
    return result;
  }
  Documents documents;
  if (ReadFile(path, documents, result)) CheckDocuments(documents, result);
  return result;
}

}  // namespace zr::round_test
