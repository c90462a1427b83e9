/*
 * Drives a leaderboard panel from opening to closing and keeps late answers out of its list.
 * Opening, a tab tap and a retry lead to Ask, which sets the status text and hands the service a
 * fresh request object instead of the panel itself. The service answers that object, and its
 * overrides pass the answer on as long as it has not been retired. A cache notice has to arrive
 * before the rows it belongs to, because LoadLeaderboard uses the flag up.
 */
#include "menus/leaderboard_controller.h"

#include <utility>

#include "accounts/account_utility.h"
#include "accounts/friends_list_utility.h"
#include "menus/menu_parts.h"
#include "leaderboards/challenge_leaderboard_entry.h"
#include "leaderboards/daily_leaderboard_entry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "records/round_finished_popup.h"
#include "shell/audio_utility.h"

namespace zr {

namespace {

void Click() {
  if (AudioUtility::Instance != nullptr) AudioUtility::Instance->PlaySFX("ui_click", 0);
}

void SetShown(const Handle<GameObject>& object, bool shown) {
  if (GameObject* target = object.Get()) target->SetActive(shown);
}

std::string PlayerName() {
  return AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetDisplayName() : std::string();
}

// A missing friends service counts as having no friends, so the Friends tab then shows the sync
// section rather than a loading text.
bool HasFriends() {
  return FriendsListUtility::Instance != nullptr && !FriendsListUtility::Instance->GetFriendsList().empty();
}

}  // namespace

template <class Entry>
void LeaderboardController<Entry>::OpenLeaderboard(Difficulty diff) {
  Click();
  // Closed differs from Global, so the ChangeLeaderboardOut call below gets past its same-tab
  // check even when the panel was last left on the Global tab. Without this, reopening would clear
  // the list and ask for nothing.
  _currentTab = LeaderboardTab::Closed;
  _currentDiff = diff;
  if (TextLabel* title = titleText.Get()) title->SetText(GameTypeText(titleStem, diff));
  ShowSyncSection(false);
  if (Button* exit = exitButton.Get()) {
    exit->onClick.AddListener([self = MakeHandle(*this)] {
      if (auto* panel = self.Get()) panel->HideMenu();
    });
  }
  ClearLeaderboard();
  ChangeLeaderboardOut(LeaderboardTab::Global);
  if (Animator* animator = anim.Get()) animator->SetTrigger("open");
}

template <class Entry>
void LeaderboardController<Entry>::HideMenu() {
  Click();
  if (Button* exit = exitButton.Get()) exit->onClick.RemoveAllListeners();
  // Retired before the exit animation starts, so rows that arrive while the panel leaves do not
  // fill its list.
  RetireRequest();
  if (Animator* animator = anim.Get()) animator->SetTrigger("exit");
}

template <class Entry>
void LeaderboardController<Entry>::ChangeLeaderboardOut(LeaderboardTab tab) {
  if (tab == _currentTab) return;
  if (ScrollView* view = containerScrollRect.Get()) view->SetScrollOffset({0, 0});
  _currentTab = tab;
  if (TabController* shown = globalTab.Get()) shown->UpdateTab(tab == LeaderboardTab::Global);
  if (TabController* shown = friendTab.Get()) shown->UpdateTab(tab == LeaderboardTab::Friends);
  ClearLeaderboard();
  Ask(tab);
}

template <class Entry>
void LeaderboardController<Entry>::Ask(LeaderboardTab tab) {
  LeaderboardUtility<Entry>* service = Service();
  if (tab == LeaderboardTab::Global) {
    ShowStatus("Loading...", false);
    // Made before the service is checked, because NewRequest also retires the previous tab's
    // request, whose rows could otherwise still be added here.
    Handle<Screen> request = NewRequest(tab);
    if (service == nullptr) return;
    // The position call takes no screen, so GetTop20 goes first and makes this request the one the
    // service remembers.
    service->GetTop20(_currentDiff, request);
    service->GetGlobalLeaderboardPosition(_currentDiff);
    return;
  }
  if (HasFriends()) {
    ShowStatus("Loading...", false);
    Handle<Screen> request = NewRequest(tab);
    if (service != nullptr) service->GetFriendsLeaderboard(_currentDiff, request);
    return;
  }
  // No new request is made on this path, so the Global one has to be retired here; its rows could
  // otherwise appear beside the friends message.
  RetireRequest();
  ShowStatus("NO FRIENDS YET", false);
  ShowSyncSection(true);
}

// Goes straight to Ask, since ChangeLeaderboardOut returns at once for the tab already shown.
template <class Entry>
void LeaderboardController<Entry>::Retry() {
  ClearLeaderboard();
  Ask(_currentTab);
}

template <class Entry>
void LeaderboardController<Entry>::ClearLeaderboard() {
  if (GameObject* list = parentTrans.Get()) DestroyChildren(*list);
  SetShown(cachedNote, false);
}

template <class Entry>
void LeaderboardController<Entry>::LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff) {
  _currentDiff = diff;
  // Read and cleared in one step, ahead of the early return, so the flag marks this one answer and
  // does not carry over to the next.
  const bool cached = std::exchange(_rowsFromCache, false);
  GameObject* list = parentTrans.Get();
  if (list == nullptr) return;
  const std::string name = PlayerName();
  const std::int32_t best = PlayerBest(diff);
  int position = 0;
  for (const Entry& row : rows) {
    ++position;
    // The value has to match as well as the name. For a player ADA with a local best of 120, a row
    // ADA 120 is drawn as hers and a row ADA 90 as an ordinary one.
    const bool isPlayer = row.DisplayName == name && ValueOf(row) == best;
    LeaderboardEntry& shown = Instantiate(entry, *list);
    shown.rectTransform().SetScale(1);
    shown.SetupEntry(position, row.DisplayName, ValueOf(row), row.ThemeID, isPlayer);
    if (isPlayer) UpdatePlayerEntry(position, diff);
  }
  // Counts what is in the list, not what is in `rows`: this method appends without clearing, so an
  // empty answer after earlier rows leaves them in view without an empty-board message.
  if (list->ChildCount() == 0) {
    ShowStatus(_currentTab == LeaderboardTab::Friends ? "NO ROWS FOR YOUR FRIENDS YET" : "NO ONE HERE YET", false);
  } else {
    ShowStatus("", false);
  }
  SetShown(cachedNote, cached && list->ChildCount() > 0);
}

template <class Entry>
void LeaderboardController<Entry>::UpdatePlayerEntry(int position, Difficulty diff) {
  if (LeaderboardEntry* own = yourEntry.Get()) {
    const std::int32_t theme =
        AccountUtility::Instance != nullptr ? AccountUtility::Instance->CurrentAccountInfo().CurrentTheme : 0;
    own->SetupEntry(position, PlayerName(), PlayerBest(diff), theme, true);
  }
  ShowSyncSection(false);
}

template <class Entry>
void LeaderboardController<Entry>::ShowFailure() {
  ShowStatus("COULD NOT LOAD THE LEADERBOARD", true);
}

template <class Entry>
auto LeaderboardController<Entry>::NewRequest(LeaderboardTab tab) -> Handle<Screen> {
  RetireRequest();
  // A child object of its own lets RetireRequest destroy the request without touching the panel.
  GameObject& object = engine().CreateObject("request", &gameObject());
  auto& request = object.AddComponent<LeaderboardRequest<Entry>>(MakeHandle(*this), tab, _currentDiff);
  _request = MakeHandle(request);
  return Handle<Screen>(MakeHandle(request));
}

template <class Entry>
void LeaderboardController<Entry>::RetireRequest() {
  LeaderboardRequest<Entry>* request = _request.Get();
  _request.Reset();
  if (request == nullptr) return;
  // The flag makes Live return nullptr from here on, so dropping later answers does not depend on
  // when Destroy takes effect.
  request->Retire();
  Destroy(request->gameObject());
}

template <class Entry>
void LeaderboardController<Entry>::ShowStatus(const std::string& text, bool offerRetry) {
  if (TextLabel* status = statusText.Get()) {
    status->SetText(text);
    status->gameObject().SetActive(!text.empty());
  }
  if (Button* retry = retryButton.Get()) retry->gameObject().SetActive(offerRetry);
}

template <class Entry>
void LeaderboardController<Entry>::ShowSyncSection(bool shown) {
  SetShown(syncSection, shown);
  SetShown(playerSection, !shown);
}

template <class Entry>
LeaderboardController<Entry>* LeaderboardRequest<Entry>::Live() const {
  return _retired ? nullptr : _owner.Get();
}

template <class Entry>
void LeaderboardRequest<Entry>::LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff) {
  if (auto* panel = Live()) panel->LoadLeaderboard(rows, diff);
}

template <class Entry>
void LeaderboardRequest<Entry>::RowsFromCache(Difficulty) {
  if (auto* panel = Live()) panel->RowsFromCache();
}

template <class Entry>
void LeaderboardRequest<Entry>::UpdatePlayerEntry(int position, Difficulty diff) {
  if (_tab != LeaderboardTab::Global || diff != _diff) return;
  if (auto* panel = Live()) panel->UpdatePlayerEntry(position, diff);
}

template <class Entry>
void LeaderboardRequest<Entry>::LeaderboardFailed(Difficulty) {
  if (auto* panel = Live()) panel->ShowFailure();
}

// The template bodies are in this source file, so other sources link against these instantiations.
// A further entry type needs its own controller and request lines here.
template class LeaderboardController<DailyLeaderboardEntry>;
template class LeaderboardController<ChallengeLeaderboardEntry>;
template class LeaderboardRequest<DailyLeaderboardEntry>;
template class LeaderboardRequest<ChallengeLeaderboardEntry>;

}  // namespace zr
