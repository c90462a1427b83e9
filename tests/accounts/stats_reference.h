#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/store/document_snapshot.h"

namespace zr::testing {

// The statistics page's figures worked out the slow, obvious way: every
// account document read into an AccountInfo and counted in memory. Tests
// hold the page's count queries to it; the benchmark runs it beside them.
struct StatsFigures {
  std::int64_t players = 0;
  std::int64_t playedLastHour = 0;
  std::int64_t playedLastDay = 0;
  std::int64_t createdLastHour = 0;
  std::int64_t createdLastDay = 0;
  std::int64_t boughtThemes = 0;  // more than the starting theme

  friend bool operator==(const StatsFigures&, const StatsFigures&) = default;
};

// `accounts`: every document of "AccountInfo". The cut-offs are `now`, to the
// second, minus one hour and one day; a time at or after its cut-off counts.
StatsFigures FiguresFromEveryAccount(const QuerySnapshot& accounts, UtcTime now);

// The ID of the first account, in the order given, whose "DisplayName" holds
// `part` (exact bytes), or nothing.
std::optional<std::string> FirstAccountNamed(const QuerySnapshot& accounts, const std::string& part);

// The four count labels' texts for the figures, in the page's order.
std::string PlayerCountText(const StatsFigures& figures);
std::string PlayedText(const StatsFigures& figures);
std::string CreatedText(const StatsFigures& figures);
std::string ThemesText(const StatsFigures& figures);

}  // namespace zr::testing
