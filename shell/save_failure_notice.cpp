/*
 * Decides which failed writes the player hears about and shows them in the popup that Awake
 * builds. The watched store calls Report, which tests in turn for ownership, for a first failure
 * and for the quiet period. Logging comes after the ownership test, so a failure that brings no
 * popup still leaves a line.
 */
#include "shell/save_failure_notice.h"

#include <algorithm>

#include "accounts/account_utility.h"
#include "accounts/pending_writes_utility.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/log.h"

namespace zr {

namespace {

// Above the round popups and the loading cover.
constexpr int kSortingOrder = 1000;

}  // namespace

void SaveFailureNotice::Awake() {
  GameObject& root = engine().CreateObject("SaveFailureNotice");
  root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  engine().DontDestroyOnLoad(root);
  _popup = MakeHandle(Instantiate(ErrorPopupTemplate(), root));
}

void SaveFailureNotice::Report(const std::vector<DocumentRef>& documents) {
  // With nobody signed in the ID is empty, which matches no document and ends the report.
  const std::string player = AccountUtility::Instance != nullptr ? AccountUtility::Instance->GetAccountID() : "";
  const bool own = !player.empty() && std::any_of(documents.begin(), documents.end(),
                                                  [&](const DocumentRef& document) { return document.id == player; });
  if (!own) return;
  // A match means the list is not empty, so front() is valid; it names the batch's first document,
  // not necessarily the one that matched.
  Log("A write of the player's documents failed (" + documents.front().collection + "/" + documents.front().id +
      (documents.size() > 1 ? " and others" : "") + ").");
  // The pending writes count the failure before it is reported here.
  const PendingWritesUtility* writes = PendingWritesUtility::Instance;
  if (writes != nullptr && writes->FailedCommits() > 1) return;
  // A popup at 12 s sets this to 17: a failure at 16 s is dropped, one at 17 s shows again.
  if (engine().RealTime() < _quietUntil) return;
  _quietUntil = engine().RealTime() + kSeconds;
  if (auto* popup = _popup.Get()) popup->FireErrorPopup(kMessage, kSeconds);
}

}  // namespace zr
