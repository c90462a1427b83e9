#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/store/reporting_document_store.h"
#include "shell/error_popup_controller.h"

namespace zr {

// Says so when the store refuses (or fails) a write of the signed-in
// player's own documents (the ones under the player's account ID): the
// error popup shows kMessage for kSeconds over every screen, once per
// kSeconds however many writes fail meanwhile. A write is otherwise
// fire-and-forget, and its failure would be a log line only. The pending
// writes try a failed commit again until the store takes it; only the first
// failure of such a spell (a round's end, say) brings the popup: the tries
// after it fail under the header's mark (InfoContainer), which says they go on.
class SaveFailureNotice : public Component {
 public:
  static constexpr const char* kMessage = "YOUR PROGRESS COULD NOT BE SAVED!";
  static constexpr float kSeconds = 5;

  explicit SaveFailureNotice(DocumentStore& store)
      : _store(store, [this](const std::vector<DocumentRef>& documents) { Report(documents); }) {}

  // `store`, watched: the store every service is to use.
  DocumentStore& Store() { return _store; }

  // Builds the popup on a canvas of its own above every screen, kept across
  // scene loads.
  void Awake() override;

 private:
  void Report(const std::vector<DocumentRef>& documents);

  ReportingDocumentStore _store;
  Handle<ErrorPopupController> _popup;
  double _quietUntil = -1;
};

}  // namespace zr
