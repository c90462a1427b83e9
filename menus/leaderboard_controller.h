#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/difficulty.h"
#include "leaderboards/leaderboard_screen.h"
#include "leaderboards/leaderboard_utility.h"
#include "menus/leaderboard_entry.h"
#include "menus/leaderboard_tab.h"
#include "platform/engine/animator.h"
#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scroll_view.h"
#include "platform/engine/text_label.h"
#include "shell/tab_controller.h"

namespace zr {

template <class Entry>
class LeaderboardRequest;

// A leaderboard panel over the daily or challenge screen, for one
// difficulty: the Global tab (the top 20 and the player's global position)
// and the Friends tab (the friends and the player, ranked), with the
// player's own row under the list, or the sync section on the Friends tab of
// a player without friends. DailyLeaderboardController and
// ChallengeLeaderboardController say which service answers (Service) and
// which value a row ranks by.
//
// Each question goes to the service with a handle to a request of its own
// (LeaderboardRequest). Switching tabs or closing the panel retires the
// request, so an answer that arrives afterwards is dropped rather than
// added to the list it no longer belongs to. The list says "Loading..."
// until the rows come, and offers to try again when they could not be read.
// Escape presses the exit button (a back button) while the panel is on top.
//
// Uses AccountUtility::Instance (name, theme), FriendsListUtility::Instance
// (whether there are friends) and AudioUtility::Instance.
template <class Entry>
class LeaderboardController : public Component {
 public:
  using Screen = LeaderboardScreen<Entry>;

  Template<LeaderboardEntry> entry;  // the row template
  Handle<GameObject> parentTrans;
  Handle<Button> exitButton;
  Handle<LeaderboardEntry> yourEntry;
  Handle<TabController> globalTab;
  Handle<TabController> friendTab;
  Handle<GameObject> playerSection;
  Handle<GameObject> syncSection;
  Handle<ScrollView> containerScrollRect;
  Handle<Animator> anim;
  // Over the list: "Loading...", an empty board, or a failure with retryButton.
  Handle<TextLabel> statusText;
  Handle<Button> retryButton;
  // Shown under rows that came from the store's offline copy.
  Handle<GameObject> cachedNote;
  // The panel's title: `titleStem` and the difficulty ("DAILY - MEDIUM").
  Handle<TextLabel> titleText;
  std::string titleStem;


  // "ui_click", the Global tab of `diff` from a cleared list, "open".
  void OpenLeaderboard(Difficulty diff);
  void GlobalTabTapped() { ChangeLeaderboardOut(LeaderboardTab::Global); }
  void FriendsTabTapped() { ChangeLeaderboardOut(LeaderboardTab::Friends); }
  // "ui_click", the exit button's handlers removed, "exit".
  void HideMenu();
  // Nothing for the tab shown. Otherwise the list scrolls to the top and is
  // cleared, the tabs show `tab`, and its rows are asked for; the Friends
  // tab of a player without friends shows the sync section instead.
  void ChangeLeaderboardOut(LeaderboardTab tab);
  void ClearLeaderboard();
  // Adds a row per entry, numbered from 1; a row with the player's name and
  // local best is drawn as the player's and sets the player's row. Rows the
  // store answered from its offline copy say so (cachedNote, kCachedRows).
  void LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff);
  void RowsFromCache() { _rowsFromCache = true; }
  static constexpr const char* kCachedRows = "OFFLINE: ROWS AS LAST SEEN";
  // The player's row: `position`, name, local best at `diff` and theme.
  void UpdatePlayerEntry(int position, Difficulty diff);
  // The rows of the open tab could not be read.
  void ShowFailure();
  // The failure's retry: the open tab asked again.
  void Retry();

  LeaderboardTab CurrentTab() const { return _currentTab; }
  Difficulty CurrentDiff() const { return _currentDiff; }

 protected:
  // The service that answers; nullptr while there is none (the list keeps
  // saying "Loading...").
  virtual LeaderboardUtility<Entry>* Service() const = 0;
  // The value a row ranks by, and the player's own best from the local record.
  virtual std::int32_t ValueOf(const Entry& row) const = 0;
  virtual std::int32_t PlayerBest(Difficulty diff) const = 0;

 private:
  void Ask(LeaderboardTab tab);
  Handle<Screen> NewRequest(LeaderboardTab tab);
  void RetireRequest();
  void ShowStatus(const std::string& text, bool offerRetry);
  void ShowSyncSection(bool shown);

  LeaderboardTab _currentTab = LeaderboardTab::Closed;
  Difficulty _currentDiff = Difficulty::Medium;
  bool _rowsFromCache = false;
  Handle<LeaderboardRequest<Entry>> _request;
};

// The screen a leaderboard service answers for one question of a panel: it
// passes the answer on while the panel still shows that question's tab and
// difficulty, and drops it once retired. The service's position answer goes
// to the screen it last remembered, so a Friends request drops it, and a
// Global one takes it only for its own difficulty.
template <class Entry>
class LeaderboardRequest : public Component, public LeaderboardScreen<Entry> {
 public:
  LeaderboardRequest(Handle<LeaderboardController<Entry>> owner, LeaderboardTab tab, Difficulty diff)
      : _owner(owner), _tab(tab), _diff(diff) {}

  void Retire() { _retired = true; }
  bool IsRetired() const { return _retired; }

  void LoadLeaderboard(const std::vector<Entry>& rows, Difficulty diff) override;
  void RowsFromCache(Difficulty diff) override;
  void UpdatePlayerEntry(int position, Difficulty diff) override;
  void LeaderboardFailed(Difficulty diff) override;

 private:
  LeaderboardController<Entry>* Live() const;

  Handle<LeaderboardController<Entry>> _owner;
  LeaderboardTab _tab;
  Difficulty _diff;
  bool _retired = false;
};

}  // namespace zr
