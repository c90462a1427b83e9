#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text_label.h"

namespace zr {

// Colours a button's label by whether the button on the same object can be
// tapped: the open colour when it can, the closed one when it cannot. The
// colours are HTML colour texts; one that does not parse leaves the label's
// colour as it was.
class ButtonTextColorChanger : public Component {
 public:
  Handle<TextLabel> buttonText;
  std::string tabOpenTextColor = "#FFFFFF";
  std::string tabClosedTextColor = "#C8C8C8";

  void UpdateButton();
};

}  // namespace zr
