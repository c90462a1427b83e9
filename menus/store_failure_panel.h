#pragma once

#include <functional>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

// What the login page shows when the store could not be read: what failed,
// that nothing was lost, a retry button and, where the player came from the
// register screen, a back button. The panel is this component's object.
class StoreFailurePanel : public Component {
 public:
  Handle<TextLabel> messageText;
  Handle<Button> retryButton;
  Handle<Button> backButton;

  // Shows `message`. Retry (and Back, shown only when `back` is set) hides
  // the panel, plays "ui_click" and runs its action.
  void Show(const std::string& message, std::function<void()> retry, std::function<void()> back = {});
  void Hide();
  bool IsShown() const;
  void Retry();
  void Back();

 private:
  void Leave(const std::function<void()>& action);

  std::function<void()> _retry;
  std::function<void()> _back;
};

}  // namespace zr
