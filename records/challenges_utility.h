#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/preferences.h"
#include "platform/store/record.h"
#include "records/challenges_info.h"
#include "records/group_statistics.h"
#include "common/difficulty.h"

namespace zr {

// Owns the signed-in player's challenges record: creates its document for a
// new account, loads it at start-up, records each solved word and each
// finished run, keeps the best score per difficulty (passing every new best
// to the challenge leaderboard) and writes the whole record back after each
// change. A run under way is stored, so the next start of the app continues it.
//
// Lives on an object that survives scene loads; reached through `Instance`,
// set in Awake and cleared in OnDestroy. Needs CloudStoreUtility and
// AccountUtility to be registered when an operation that touches the store
// runs. A best score that rises is announced through onBestScoreRaised, which
// the program points at the leaderboards. Main thread only.
//
// Writes go through PendingWritesUtility, which keeps a failed write and
// tries it again; they are not awaited.
class ChallengesUtility : public Component {
 public:
  static inline ChallengesUtility* Instance = nullptr;

  // Called with the new best score and its difficulty when
  // AddCurrentEntryToDifficulty raises it, before the record is written back;
  // what it writes through the pending writes goes to the store in one commit
  // with the record.
  std::function<void(std::int32_t bestScore, Difficulty difficulty)> onBestScoreRaised;

  // Called each time GrabPlayerChallenges has the record, before its action
  // runs: the program points it at the leaderboards, which make the player's
  // rows agree with the record.
  std::function<void()> onRecordLoaded;

  // `preferences` gives the account ID for CreateChallenge.
  explicit ChallengesUtility(Preferences& preferences);

  void Awake() override;
  void OnDestroy() override;

  // Makes an empty record current, writes it as "ChallengeInfos"/(text under
  // "ACCOUNT_ID") and calls the action once the write has finished, whatever
  // its outcome.
  void CreateChallenge(std::function<void()> onceChallengesIsCreated);

  // Loads "ChallengeInfos"/account ID into the current record and calls
  // afterChallengeGrabbed. A document that does not exist is created empty (as
  // CreateChallenge does) and afterChallengeGrabbed follows that write. A
  // failed read calls afterFailed instead and changes nothing, here or in the
  // store. At most one of the two actions is called, once.
  void GrabPlayerChallenges(std::function<void()> afterChallengeGrabbed, std::function<void()> afterFailed);

  // Adds a solved word to the run under way at `difficulty` (starting one if
  // none is); a score above "BestScore" becomes the best and goes to the
  // challenge leaderboard. Written back in every case, even for a value that
  // is not Easy, Medium or Hard (which changes nothing).
  void AddCurrentEntryToDifficulty(const std::string& word, std::int32_t tries, Difficulty difficulty);

  // Ends the run under way at `difficulty`: its score (0 when nothing was
  // solved) is appended to "FinishedRuns" and the run is emptied. Lists
  // past their bound are trimmed into their tallies (record_history.h).
  // Written back.
  void FinishChallenge(Difficulty difficulty);

  // The current record's group; nullptr for a value that is not Easy, Medium or Hard.
  const ChallengeGroup* GetChallengeGroupByDiff(Difficulty difficulty) const;

  // The statistics of that group; for a value that is not Easy, Medium or
  // Hard, those of an empty group.
  ChallengeStatistics GetChallengeGroupInfo(Difficulty difficulty) const;

  // Replaces "ChallengeInfos"/account ID with the whole current record; not
  // awaited. Named as its twin in the dailies service.
  void PushLocalDailiesToServer();

 private:
  void SetDocument(const std::string& accountId, std::function<void()> afterWrite);

  Preferences& _preferences;
  ChallengesInfo _currentChallengesInfo;
  // What the last load could not read, kept as stored by the write-backs.
  UnreadFields _unreadFields;
};

}  // namespace zr
