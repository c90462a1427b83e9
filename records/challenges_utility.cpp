/*
 * Keeps one challenges record in memory and stores it whole after each change. Loading or creating
 * sets the record and its unread fields; later calls change one group and pass both to
 * WritePlayerRecord. Statistics are worked out from memory, so they show a change without waiting
 * for the store. Load or create the record before changing it, because a write-back sends whatever
 * is in memory.
 */
#include "records/challenges_utility.h"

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

constexpr const char* kCollection = "ChallengeInfos";

// Lets GetChallengeGroupInfo run the same sums for an invalid difficulty instead of needing a
// second return path.
const ChallengeGroup kEmptyGroup{};

}  // namespace

// Only a reference is kept, so the preferences must outlive this component.
ChallengesUtility::ChallengesUtility(Preferences& preferences) : _preferences(preferences) {}

void ChallengesUtility::Awake() { Instance = this; }

void ChallengesUtility::OnDestroy() {
  // If another instance has taken over in its own Awake, destroying this one must not clear that
  // pointer.
  if (Instance == this) Instance = nullptr;
}

void ChallengesUtility::CreateChallenge(std::function<void()> onceChallengesIsCreated) {
  _currentChallengesInfo = ChallengesInfo{};
  // These fields belong to the document loaded before; if kept, they would be written into the new
  // one.
  _unreadFields = UnreadFields{};
  SetDocument(ReadPref(_preferences, PrefKeys::AccountId), std::move(onceChallengesIsCreated));
}

void ChallengesUtility::GrabPlayerChallenges(std::function<void()> afterChallengeGrabbed,
                                             std::function<void()> afterFailed) {
  // Captures a handle rather than `this`, since the load may end after the component is destroyed.
  // The hook is then skipped, but the caller's action still runs.
  auto afterGrabbed = [self = MakeHandle(*this), afterChallengeGrabbed = std::move(afterChallengeGrabbed)] {
    if (const ChallengesUtility* challenges = self.Get(); challenges != nullptr && challenges->onRecordLoaded) {
      challenges->onRecordLoaded();
    }
    if (afterChallengeGrabbed) afterChallengeGrabbed();
  };
  GrabPlayerRecord(MakeHandle(*this), &_currentChallengesInfo, &_unreadFields, kCollection, "Challenges",
                   std::move(afterGrabbed), std::move(afterFailed));
}

void ChallengesUtility::AddCurrentEntryToDifficulty(const std::string& word, std::int32_t tries,
                                                    Difficulty difficulty) {
  // The record and the leaderboard row the hook updates are one commit.
  PendingWritesUtility::BatchScope entryAndRow;
  if (ChallengeGroup* group = GroupOf(_currentChallengesInfo, difficulty)) {
    group->CurrentEntries.push_back(ChallengeEntry{word, tries});
    TrimChallengeHistory(*group);
    const std::int32_t score = CurrentRunScore(*group);
    // Only a strictly higher score counts. With a best of 7, a run reaching 7 announces nothing;
    // the next solved word makes it 8, which is stored and announced.
    if (score > group->BestScore) {
      group->BestScore = score;
      if (onBestScoreRaised) onBestScoreRaised(score, difficulty);
    }
  }
  // Still inside the lifetime of entryAndRow, so this write joins the one made by the hook.
  PushLocalDailiesToServer();
}

void ChallengesUtility::FinishChallenge(Difficulty difficulty) {
  if (ChallengeGroup* group = GroupOf(_currentChallengesInfo, difficulty)) {
    // "BestScore" already covers this run: it rose with each solved word.
    group->FinishedRuns.push_back(CurrentRunScore(*group));
    // The score has to be taken before this. The list and the tally are emptied together, or the
    // next run would start with words of this one.
    group->CurrentEntries.clear();
    group->EarlierCurrentEntries = EntryTally{};
    TrimChallengeHistory(*group);
  }
  PushLocalDailiesToServer();
}

const ChallengeGroup* ChallengesUtility::GetChallengeGroupByDiff(Difficulty difficulty) const {
  return GroupOf(_currentChallengesInfo, difficulty);
}

ChallengeStatistics ChallengesUtility::GetChallengeGroupInfo(Difficulty difficulty) const {
  const ChallengeGroup* found = GroupOf(_currentChallengesInfo, difficulty);
  const ChallengeGroup& group = found != nullptr ? *found : kEmptyGroup;
  // The tally holds the run's trimmed words and the list the rest, so both are needed for the
  // whole run. Finished runs are not part of the bars.
  GuessCounts distribution;
  distribution.Add(group.EarlierCurrentEntries);
  for (const ChallengeEntry& entry : group.CurrentEntries) distribution.Add(entry.Tries);
  return ChallengeStatistics{
      .finishedRuns = group.EarlierRuns + static_cast<std::int32_t>(group.FinishedRuns.size()),
      .current = std::to_string(CurrentRunScore(group)),
      .best = std::to_string(group.BestScore),
      .tries = distribution.RelativeBars(),
      .correctAmount = distribution.Counts(),
  };
}

void ChallengesUtility::PushLocalDailiesToServer() {
  WritePlayerRecord(kCollection, PlayerAccountID(), _currentChallengesInfo, _unreadFields, {});
}

void ChallengesUtility::SetDocument(const std::string& accountId, std::function<void()> afterWrite) {
  WritePlayerRecord(kCollection, accountId, _currentChallengesInfo, _unreadFields, std::move(afterWrite));
}

}  // namespace zr
