/*
 * Keeps one dailies record in memory and stores it whole after each change. A finished daily is
 * stamped with today's local midnight, and the played-today test compares against the same
 * computed value. Streaks are stored counters, while plays, wins and the guess distribution are
 * added up from the trimmed tally and the list on each request. Load or create the record before
 * adding to it, because a write-back sends whatever is in memory.
 */
#include "records/dailies_utility.h"

#include <cassert>
#include <utility>

#include "accounts/pending_writes_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/store/document_store.h"
#include "records/player_record_io.h"
#include "records/player_services.h"
#include "records/record_history.h"
#include "common/preference_keys.h"

namespace zr {

namespace {

constexpr const char* kCollection = "DailyInfos";

const DailyGroup kEmptyGroup{};

// Whole percent rounded up, in integers so that 3 of 5 is exactly 60.
std::int64_t WinPercent(std::int64_t wins, std::int64_t plays) {
  // Adding plays - 1 makes the division round up: 1 win of 3 gives 102 / 3 = 34, and 3 of 5 gives
  // 304 / 5 = 60. Zero plays must be caught first, as it would divide by zero.
  return plays == 0 ? 0 : (100 * wins + plays - 1) / plays;
}

}  // namespace

// Both arguments are kept as references and must outlive this component.
DailiesUtility::DailiesUtility(Preferences& preferences, const Clock& clock)
    : _preferences(preferences), _clock(clock) {}

void DailiesUtility::Awake() { Instance = this; }

void DailiesUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DailiesUtility::CreateDaily(std::function<void()> onceDailyIsCreated) {
  _currentDailiesInfo = DailiesInfo{};
  // Without this reset, fields left from an earlier load would be written into the new document.
  _unreadFields = UnreadFields{};
  SetDocument(ReadPref(_preferences, PrefKeys::AccountId), std::move(onceDailyIsCreated));
}

void DailiesUtility::GrabPlayerDaily(std::function<void()> afterDailyGrabbed, std::function<void()> afterFailed) {
  // The handle covers a load that ends after this component is gone: the hook is skipped and the
  // caller's action still runs.
  auto afterGrabbed = [self = MakeHandle(*this), afterDailyGrabbed = std::move(afterDailyGrabbed)] {
    if (const DailiesUtility* dailies = self.Get(); dailies != nullptr && dailies->onRecordLoaded) {
      dailies->onRecordLoaded();
    }
    if (afterDailyGrabbed) afterDailyGrabbed();
  };
  GrabPlayerRecord(MakeHandle(*this), &_currentDailiesInfo, &_unreadFields, kCollection, "Dailies",
                   std::move(afterGrabbed), std::move(afterFailed));
}

void DailiesUtility::AddDailyEntry(const std::string& word, std::int32_t tries, bool correct, Difficulty difficulty) {
  // The record and the leaderboard row the hook updates are one commit.
  PendingWritesUtility::BatchScope entryAndRow;
  if (DailyGroup* group = GroupOf(_currentDailiesInfo, difficulty)) {
    group->DailyEntries.push_back(DailyEntry{word, tries, correct, TodaysMidnight()});
    // Trimming cannot shorten a streak, because the streaks are counters of their own and are not
    // worked out from the list.
    TrimDailyEntries(*group);
    // Only results count here, not dates. The increment in the condition runs on every win: with a
    // streak of 4 and a best of 5, one win gives 5 and leaves the best alone, the next gives 6 and
    // raises it.
    if (!correct) {
      group->CurrentStreak = 0;
    } else if (++group->CurrentStreak > group->BestStreak) {
      group->BestStreak = group->CurrentStreak;
      if (onBestStreakRaised) onBestStreakRaised(group->BestStreak, difficulty);
    }
  }
  PushLocalDailiesToServer();
}

bool DailiesUtility::HasPlayerPlayedTodayByDifficulty(Difficulty difficulty) const {
  const DailyGroup* group = GroupOf(_currentDailiesInfo, difficulty);
  if (group == nullptr) return false;
  // Read once before the loop, so all entries are compared with the same day even if the date
  // turns meanwhile.
  const UtcTime today = TodaysMidnight();
  for (const DailyEntry& entry : group->DailyEntries) {
    if (entry.DayPlayed == today) return true;
  }
  return false;
}

std::chrono::microseconds DailiesUtility::TimeUntilTomorrow() const {
  // Real time, not a difference of wall-clock readings: on the days clocks
  // change those are an hour off, and the countdown must end as the date turns.
  return _clock.TimeUntilNextLocalMidnight();
}

// The pointer leads into the live record: it shows later changes and must not be used after this
// component is destroyed.
const DailyGroup* DailiesUtility::GetDailyGroupByDifficulty(Difficulty difficulty) const {
  return GroupOf(_currentDailiesInfo, difficulty);
}

DailyStatistics DailiesUtility::GetDailyGroupInfo(Difficulty difficulty) const {
  const DailyGroup* found = GroupOf(_currentDailiesInfo, difficulty);
  const DailyGroup& group = found != nullptr ? *found : kEmptyGroup;
  std::int64_t wins = group.EarlierEntries.Correct;
  GuessCounts distribution;
  distribution.Add(group.EarlierEntries);
  for (const DailyEntry& entry : group.DailyEntries) {
    // A lost daily adds no win and no bar, yet still counts as a play through the list's size
    // below.
    if (!entry.Correct) continue;
    ++wins;
    distribution.Add(entry.Tries);
  }
  // A tally of 10 entries with 6 correct plus a list of 5 with 3 correct gives 15 plays, 9 wins
  // and 60 percent.
  const std::int64_t plays = group.EarlierEntries.Entries + static_cast<std::int64_t>(group.DailyEntries.size());
  return DailyStatistics{
      .plays = std::to_string(plays),
      .winperc = std::to_string(WinPercent(wins, plays)),
      .streak = std::to_string(group.CurrentStreak),
      .max = std::to_string(group.BestStreak),
      .tries = distribution.RelativeBars(),
      .correctAmount = distribution.Counts(),
  };
}

void DailiesUtility::PushLocalDailiesToServer() {
  WritePlayerRecord(kCollection, PlayerAccountID(), _currentDailiesInfo, _unreadFields, {});
}

void DailiesUtility::SetDocument(const std::string& accountId, std::function<void()> afterWrite) {
  WritePlayerRecord(kCollection, accountId, _currentDailiesInfo, _unreadFields, std::move(afterWrite));
}

// AddDailyEntry and HasPlayerPlayedTodayByDifficulty must both take the day from here, since they
// rely on exact equality.
UtcTime DailiesUtility::TodaysMidnight() const { return _clock.LocalMidnight(_clock.LocalDate()); }

}  // namespace zr
