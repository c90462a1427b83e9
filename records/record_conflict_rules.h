#pragma once

#include "platform/store/conflict_rule.h"
#include "records/challenges_info.h"
#include "records/dailies_info.h"

namespace zr {

// How the player's records merge when two devices (or one device offline)
// wrote them from the same older copy.
//
// Dailies, per difficulty: the entries of both, one per day (the stored one
// when both played that day), oldest first; the current streak counted again
// from the merged entries; the best streak, total and trimmed tally the
// larger of the two (and never below the current streak).
DailyGroup MergeDailyGroups(const DailyGroup& stored, const DailyGroup& written);
DailiesInfo MergeDailies(const DailiesInfo& stored, const DailiesInfo& written);

// Challenges, per difficulty: the best score the larger; the finished runs
// of the side that finished more; the run under way as written (the device
// that writes is the one playing it).
ChallengeGroup MergeChallengeGroups(const ChallengeGroup& stored, const ChallengeGroup& written);
ChallengesInfo MergeChallenges(const ChallengesInfo& stored, const ChallengesInfo& written);

// The rules of "DailyInfos" and "ChallengeInfos".
ConflictRule DailiesConflictRule();
ConflictRule ChallengesConflictRule();

}  // namespace zr
