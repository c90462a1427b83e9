#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/preferences.h"
#include "platform/store/record.h"
#include "records/dailies_info.h"
#include "records/group_statistics.h"
#include "common/difficulty.h"

namespace zr {

// Owns the signed-in player's dailies record: creates its document for a new
// account, loads it at start-up, records every finished daily with its streak
// rules and writes the whole record back after each change.
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy. Needs CloudStoreUtility and
// AccountUtility to be registered when an operation that touches the store
// runs. A best streak that rises is announced through onBestStreakRaised, which
// the program points at the leaderboards. Main thread only.
//
// Writes go through PendingWritesUtility, which keeps a failed write and
// tries it again; they are not awaited.
class DailiesUtility : public Component {
 public:
  static inline DailiesUtility* Instance = nullptr;

  // Called with the new best streak and its difficulty when AddDailyEntry
  // raises it, before the record is written back; what it writes through the
  // pending writes goes to the store in one commit with the record.
  std::function<void(std::int32_t bestStreak, Difficulty difficulty)> onBestStreakRaised;

  // Called each time GrabPlayerDaily has the record, before its action runs:
  // the program points it at the leaderboards, which make the player's rows
  // agree with the record.
  std::function<void()> onRecordLoaded;

  // `preferences` gives the account ID for CreateDaily; `clock` the local dates.
  DailiesUtility(Preferences& preferences, const Clock& clock);

  void Awake() override;
  void OnDestroy() override;

  // Makes an empty record current, writes it as "DailyInfos"/(text under
  // "ACCOUNT_ID") and calls the action once the write has finished, whatever
  // its outcome.
  void CreateDaily(std::function<void()> onceDailyIsCreated);

  // Loads "DailyInfos"/account ID into the current record and calls
  // afterDailyGrabbed. A document that does not exist is created empty (as
  // CreateDaily does) and afterDailyGrabbed follows that write. A failed read
  // calls afterFailed instead and changes nothing, here or in the store.
  // At most one of the two actions is called, once.
  void GrabPlayerDaily(std::function<void()> afterDailyGrabbed, std::function<void()> afterFailed);

  // Appends a finished daily to the group of `difficulty` with today's local
  // midnight as its day, applies the streak rules (a new best streak goes to
  // the daily leaderboard) and writes the record back. Another difficulty
  // value changes nothing but is still written back.
  void AddDailyEntry(const std::string& word, std::int32_t tries, bool correct, Difficulty difficulty);

  // True when the group holds an entry made on today's local date (its
  // "DayPlayed" is exactly today's local midnight). False for a value that is
  // not Easy, Medium or Hard.
  bool HasPlayerPlayedTodayByDifficulty(Difficulty difficulty) const;

  // Real time from now to the next local midnight: at 18:30 it is 5 h 30 min;
  // at 01:00 on the day clocks go forward it is 22 h, on the day they go back
  // 24 h. A countdown of this span ends exactly when
  // HasPlayerPlayedTodayByDifficulty turns false for today's dailies.
  std::chrono::microseconds TimeUntilTomorrow() const;

  // The current record's group; nullptr for a value that is not Easy, Medium or Hard.
  const DailyGroup* GetDailyGroupByDifficulty(Difficulty difficulty) const;

  // The statistics of that group; for a value that is not Easy, Medium or
  // Hard, those of an empty group.
  DailyStatistics GetDailyGroupInfo(Difficulty difficulty) const;

  // Replaces "DailyInfos"/account ID with the whole current record; not awaited.
  void PushLocalDailiesToServer();

 private:
  void SetDocument(const std::string& accountId, std::function<void()> afterWrite);
  UtcTime TodaysMidnight() const;

  Preferences& _preferences;
  const Clock& _clock;
  DailiesInfo _currentDailiesInfo;
  // What the last load could not read, kept as stored by the write-backs.
  UnreadFields _unreadFields;
};

}  // namespace zr
