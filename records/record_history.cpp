/*
 * Bounds the stored lists by folding their oldest items into running counts before erasing them.
 * CurrentRunScore relies on this: it adds the trimmed count to the entries still listed, so
 * trimming leaves the score unchanged.
 */
#include "records/record_history.h"

namespace zr {

void AddToTally(EntryTally& tally, bool correct, std::int32_t tries) {
  ++tally.Entries;
  if (!correct) return;
  ++tally.Correct;
  // The entry is already in Entries and Correct, so Correct can exceed the sum of the buckets.
  if (tries < 1 || tries > 6) return;  // as GuessCounts: no bucket
  const auto bucket = static_cast<std::size_t>(tries - 1);
  // Grown on demand: a first win in 3 guesses makes the list 0, 0, 1.
  if (tally.CorrectByTries.size() <= bucket) tally.CorrectByTries.resize(bucket + 1, 0);
  ++tally.CorrectByTries[bucket];
}

void TrimDailyEntries(DailyGroup& group) {
  auto& entries = group.DailyEntries;
  // This also keeps the unsigned subtraction below from wrapping. With 1003 entries, the 3 oldest
  // are tallied and then erased.
  if (entries.size() <= kKeptEntries) return;
  const auto trimmed = static_cast<std::ptrdiff_t>(entries.size() - kKeptEntries);
  for (auto entry = entries.begin(); entry != entries.begin() + trimmed; ++entry) {
    AddToTally(group.EarlierEntries, entry->Correct, entry->Tries);
  }
  entries.erase(entries.begin(), entries.begin() + trimmed);
}

void TrimChallengeHistory(ChallengeGroup& group) {
  auto& current = group.CurrentEntries;
  if (current.size() > kKeptEntries) {
    const auto trimmed = static_cast<std::ptrdiff_t>(current.size() - kKeptEntries);
    for (auto entry = current.begin(); entry != current.begin() + trimmed; ++entry) {
      // A run's entries are solved words, so each counts as won.
      AddToTally(group.EarlierCurrentEntries, true, entry->Tries);
    }
    current.erase(current.begin(), current.begin() + trimmed);
  }
  auto& runs = group.FinishedRuns;
  if (runs.size() > kKeptEntries) {
    const auto trimmed = static_cast<std::ptrdiff_t>(runs.size() - kKeptEntries);
    group.EarlierRuns += static_cast<std::int32_t>(trimmed);
    runs.erase(runs.begin(), runs.begin() + trimmed);
  }
}

std::int32_t CurrentRunScore(const ChallengeGroup& group) {
  return group.EarlierCurrentEntries.Entries + static_cast<std::int32_t>(group.CurrentEntries.size());
}

}  // namespace zr
