#include "records/challenges_utility.h"

#include <cassert>
#include <utility>

#include "leaderboards/challenge_leaderboard_utility.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/store/document_store.h"
#include "records/player_services.h"
#include "shell/preference_keys.h"

namespace zr {

namespace {

constexpr const char* kCollection = "ChallengeInfos";

const ChallengeGroup kEmptyGroup{};

}  // namespace

ChallengesUtility::ChallengesUtility(Preferences& preferences) : _preferences(preferences) {}

void ChallengesUtility::Awake() { Instance = this; }

void ChallengesUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ChallengesUtility::CreateChallenge(std::function<void()> onceChallengesIsCreated) {
  _currentChallengesInfo = ChallengesInfo{};
  SetDocument(ReadPref(_preferences, PrefKeys::AccountId), std::move(onceChallengesIsCreated));
}

void ChallengesUtility::GrabPlayerChallenges(std::function<void()> afterChallengeGrabbed,
                                             std::function<void()> afterFailed) {
  DocumentStore* db = ServiceStore();
  if (db == nullptr) {
    if (afterFailed) afterFailed();
    return;
  }
  const std::string accountId = PlayerAccountID();
  db->Get(kCollection, accountId,
           [self = MakeHandle(*this), accountId, afterChallengeGrabbed = std::move(afterChallengeGrabbed),
            afterFailed = std::move(afterFailed)](StoreStatus status, const DocumentSnapshot& snapshot) mutable {
             ChallengesUtility* challenges = self.Get();
             if (challenges == nullptr) return;
             switch (status) {
               case StoreStatus::Ok:
                 challenges->_currentChallengesInfo = snapshot.ToRecord<ChallengesInfo>();
                 if (afterChallengeGrabbed) afterChallengeGrabbed();
                 return;
               case StoreStatus::NotFound:
                 // Without this the start-up would wait for the challenges forever.
                 Log("Challenges document " + accountId + " does not exist; creating it empty.");
                 challenges->_currentChallengesInfo = ChallengesInfo{};
                 challenges->SetDocument(accountId, std::move(afterChallengeGrabbed));
                 return;
               case StoreStatus::Failed:
                 Log("Challenges document " + accountId + " could not be read.");
                 if (afterFailed) afterFailed();
                 return;
             }
           });
}

void ChallengesUtility::AddCurrentEntryToDifficulty(const std::string& word, std::int32_t tries,
                                                    Difficulty difficulty) {
  if (ChallengeGroup* group = GroupOf(_currentChallengesInfo, difficulty)) {
    group->CurrentEntries.push_back(ChallengeEntry{word, tries});
    const auto score = static_cast<std::int32_t>(group->CurrentEntries.size());
    if (score > group->BestScore) {
      group->BestScore = score;
      assert(ChallengeLeaderboardUtility::Instance != nullptr && "A new best score needs ChallengeLeaderboardUtility.");
      if (ChallengeLeaderboardUtility::Instance != nullptr) {
        ChallengeLeaderboardUtility::Instance->UpdatePlayerChallengeLeaderboardEntry(score, difficulty);
      }
    }
  }
  PushLocalDailiesToServer();
}

void ChallengesUtility::FinishChallenge(Difficulty difficulty) {
  if (ChallengeGroup* group = GroupOf(_currentChallengesInfo, difficulty)) {
    // "BestScore" already covers this run: it rose with each solved word.
    group->FinishedRuns.push_back(static_cast<std::int32_t>(group->CurrentEntries.size()));
    group->CurrentEntries.clear();
  }
  PushLocalDailiesToServer();
}

const ChallengeGroup* ChallengesUtility::GetChallengeGroupByDiff(Difficulty difficulty) const {
  return GroupOf(_currentChallengesInfo, difficulty);
}

ChallengeStatistics ChallengesUtility::GetChallengeGroupInfo(Difficulty difficulty) const {
  const ChallengeGroup* found = GroupOf(_currentChallengesInfo, difficulty);
  const ChallengeGroup& group = found != nullptr ? *found : kEmptyGroup;
  GuessCounts distribution;
  for (const ChallengeEntry& entry : group.CurrentEntries) distribution.Add(entry.Tries);
  return ChallengeStatistics{
      .finishedRuns = static_cast<std::int32_t>(group.FinishedRuns.size()),
      .current = std::to_string(group.CurrentEntries.size()),
      .best = std::to_string(group.BestScore),
      .tries = distribution.RelativeBars(),
      .correctAmount = distribution.Counts(),
  };
}

void ChallengesUtility::PushLocalDailiesToServer() {
  DocumentStore* db = ServiceStore();
  if (db == nullptr) return;
  db->Set(kCollection, PlayerAccountID(), ToMap(_currentChallengesInfo));
}

void ChallengesUtility::SetDocument(const std::string& accountId, std::function<void()> afterWrite) {
  DocumentStore* db = ServiceStore();
  if (db == nullptr) {
    if (afterWrite) afterWrite();
    return;
  }
  db->Set(kCollection, accountId, ToMap(_currentChallengesInfo), [afterWrite = std::move(afterWrite)](StoreStatus) {
    if (afterWrite) afterWrite();
  });
}

}  // namespace zr
