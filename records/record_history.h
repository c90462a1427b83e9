#pragma once

#include <cstddef>
#include <cstdint>

#include "records/challenge_group.h"
#include "records/daily_group.h"
#include "records/entry_tally.h"

namespace zr {

// How much history a progress document keeps. A document is refused by the
// store past 1 MiB, and the records are written back whole after every round,
// so a list that only grows would one day make every write-back fail. Each
// list keeps its newest kKeptEntries items; older ones are trimmed from the
// front into a tally beside the list, which keeps the statistics exact. With
// this bound a whole document stays under 300 KB.
inline constexpr std::size_t kKeptEntries = 1000;

// Counts one won or lost entry into `tally`.
void AddToTally(EntryTally& tally, bool correct, std::int32_t tries);

// Moves the oldest "DailyEntries" beyond kKeptEntries into "EarlierEntries".
// The newest entries stay, so today's (which "played today" looks for) does.
void TrimDailyEntries(DailyGroup& group);

// Moves the oldest "CurrentEntries" beyond kKeptEntries into
// "EarlierCurrentEntries" and counts the oldest "FinishedRuns" beyond
// kKeptEntries in "EarlierRuns".
void TrimChallengeHistory(ChallengeGroup& group);

// The words solved in the run under way, trimmed ones included.
std::int32_t CurrentRunScore(const ChallengeGroup& group);

}  // namespace zr
