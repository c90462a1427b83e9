/*
 * Fills the page's labels from asynchronous store reads. GetUpdatedInfo describes four labels with
 * their count queries, and Refresh sends the queries and sets a label at its last answer.
 * FindButton fetches one account by ID or name and hands it to ShowAccount. The callbacks reach
 * the page and its labels through handles, as either may be gone by then.
 */
#include "accounts/stats_page.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "accounts/account_info.h"
#include "accounts/cloud_store_utility.h"
#include "platform/log.h"

namespace zr {
namespace {

constexpr const char* kAccounts = "AccountInfo";

// Converts by hand, so the locale has no say and the bytes of multi-byte UTF-8 characters pass
// unchanged.
std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "{0}" and "{1}" in `text` replaced by the counts.
std::string Fill(std::string text, const std::vector<std::int64_t>& counts) {
  // Replaces the first place of each mark: with counts 3 and 40, "HOURS: {0}/{1}" becomes "HOURS:
  // 3/40".
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(counts[i]));
  }
  return text;
}

// One count label: its text and the counts that fill it.
struct CountLabel {
  Handle<TextLabel> label;
  std::string text;
  std::vector<CountQuery> queries;
};

// The counts of one label, gathered as they arrive.
struct Gathered {
  // Slot i belongs to query i, so the answers may come in any order.
  std::vector<std::int64_t> counts;
  std::size_t arrived = 0;
  bool failed = false;
};

// Asks for the label's counts; it changes once all are in and none failed.
void Refresh(DocumentStore& db, const CountLabel& shown) {
  // Each callback holds a share, which keeps the counts alive after Refresh has returned.
  auto gathered = std::make_shared<Gathered>();
  // Sized before the first query goes out, so each callback finds its slot there.
  gathered->counts.resize(shown.queries.size());
  for (std::size_t i = 0; i < shown.queries.size(); ++i) {
    db.Count(shown.queries[i], [gathered, i, shown](StoreStatus status, std::int64_t count) {
      gathered->failed = gathered->failed || status != StoreStatus::Ok;
      gathered->counts[i] = count;
      // Failed answers are counted too. With two queries the first answer makes `arrived` 1 and
      // returns; the second makes it 2 and sets the label, unless either failed.
      if (++gathered->arrived < shown.queries.size() || gathered->failed) return;
      if (auto* label = shown.label.Get()) label->SetText(Fill(shown.text, gathered->counts));
    });
  }
}

}  // namespace

void StatsPage::GetUpdatedInfo() {
  if (CloudStoreUtility::Instance == nullptr) return;
  // Both cut-offs come from this one reading: at 12:00:00.7 it is 12:00:00, and the hour begins at
  // 11:00:00.
  const UtcTime now = std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
  const UtcTime hourCut = now - std::chrono::hours(1);
  const UtcTime dayCut = now - std::chrono::hours(24);
  // The order of the queries is the order of the marks: the hour fills {0}, the day {1}. An
  // account seen within the hour counts in both.
  const std::array<CountLabel, 4> labels{{
      {playerCount, "TOTAL PLAYERS: {0}", {CountQuery::All(kAccounts)}},
      {playersToday,
       "PLAYED (1/24) HOURS: {0}/{1}",
       {CountQuery::AtOrAfter(kAccounts, "LastLoginTime", hourCut),
        CountQuery::AtOrAfter(kAccounts, "LastLoginTime", dayCut)}},
      {playersHourly,
       "CREATED (1/24) HOURS: {0}/{1}",
       {CountQuery::AtOrAfter(kAccounts, "CreatedTime", hourCut),
        CountQuery::AtOrAfter(kAccounts, "CreatedTime", dayCut)}},
      {themesLabel, "PLAYERS WHO BOUGHT THEMES: {0}", {CountQuery::LongerThan(kAccounts, "UnlockedThemes", 1)}},
  }};
  for (const CountLabel& label : labels) Refresh(CloudStoreUtility::Instance->db, label);
}

void StatsPage::FindButton() {
  if (CloudStoreUtility::Instance == nullptr) return;
  DocumentStore& db = CloudStoreUtility::Instance->db;
  const std::string id = idInput.Get() != nullptr ? idInput->Text() : std::string();
  const std::string name = nameInput.Get() != nullptr ? nameInput->Text() : std::string();
  if (!id.empty()) {
    Log("INPUT TEXT: " + id);
    db.Get(kAccounts, UpperAscii(id), [self = MakeHandle(*this)](StoreStatus status, const DocumentSnapshot& account) {
      if (auto* page = self.Get(); page != nullptr && status == StoreStatus::Ok) page->ShowAccount(account);
    });
    // An ID that finds nothing does not fall back to the name.
    return;
  }
  if (name.empty()) return;
  db.RunQuery(Query::WhereContains(kAccounts, "DisplayName", name, 1),
              [self = MakeHandle(*this)](StoreStatus status, const QuerySnapshot& found) {
                auto* page = self.Get();
                // A query can succeed with no documents, and front() needs at least one.
                if (page == nullptr || status != StoreStatus::Ok || found.Documents.empty()) return;
                page->ShowAccount(found.Documents.front());
              });
}

void StatsPage::ShowAccount(const DocumentSnapshot& account) {
  const AccountInfo info = account.ToRecord<AccountInfo>();
  if (auto* label = accountID.Get()) label->SetText(info.AccountID);
  if (auto* label = accountName.Get()) label->SetText(info.DisplayName);
  if (auto* label = accountThemes.Get()) label->SetText(std::to_string(info.UnlockedThemes.size()));
}

}  // namespace zr
