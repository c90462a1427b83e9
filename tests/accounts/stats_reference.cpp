/*
 * Computes the statistics figures by turning each account document into a record and testing it in
 * memory, and formats them as label texts. A second lookup finds an account by part of its name.
 * Nothing is cached or shared: each result depends only on the arguments.
 */
#include "stats_reference.h"

#include <chrono>

#include "accounts/account_info.h"

namespace zr::testing {

StatsFigures FiguresFromEveryAccount(const QuerySnapshot& accounts, UtcTime now) {
  // Dropping the fraction moves both cut-offs to whole seconds. At 12:00:00.7 the hour starts at
  // 11:00:00, so a login at 11:00:00.3 counts although it is more than an hour old.
  const UtcTime second = std::chrono::floor<std::chrono::seconds>(now);
  const UtcTime hourCut = second - std::chrono::hours(1);
  const UtcTime dayCut = second - std::chrono::hours(24);
  StatsFigures figures;
  for (const DocumentSnapshot& document : accounts.Documents) {
    const AccountInfo account = document.ToRecord<AccountInfo>();
    ++figures.players;
    // Each comparison adds 0 or 1. Anyone within the hour is also within the day.
    figures.playedLastHour += account.LastLoginTime >= hourCut;
    figures.playedLastDay += account.LastLoginTime >= dayCut;
    figures.createdLastHour += account.CreatedTime >= hourCut;
    figures.createdLastDay += account.CreatedTime >= dayCut;
    figures.boughtThemes += account.UnlockedThemes.size() > 1;
  }
  return figures;
}

std::optional<std::string> FirstAccountNamed(const QuerySnapshot& accounts, const std::string& part) {
  for (const DocumentSnapshot& document : accounts.Documents) {
    // An empty `part` is found in any name, so it gives the first account.
    if (document.ToRecord<AccountInfo>().DisplayName.find(part) != std::string::npos) return document.Id;
  }
  return std::nullopt;
}

std::string PlayerCountText(const StatsFigures& figures) {
  return "TOTAL PLAYERS: " + std::to_string(figures.players);
}

std::string PlayedText(const StatsFigures& figures) {
  return "PLAYED (1/24) HOURS: " + std::to_string(figures.playedLastHour) + "/" +
         std::to_string(figures.playedLastDay);
}

std::string CreatedText(const StatsFigures& figures) {
  return "CREATED (1/24) HOURS: " + std::to_string(figures.createdLastHour) + "/" +
         std::to_string(figures.createdLastDay);
}

std::string ThemesText(const StatsFigures& figures) {
  return "PLAYERS WHO BOUGHT THEMES: " + std::to_string(figures.boughtThemes);
}

}  // namespace zr::testing
