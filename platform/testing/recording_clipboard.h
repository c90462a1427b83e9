#pragma once

#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace zr {

// A clipboard that keeps its text and every text it was given, in order.
class RecordingClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override { return _text; }

  const std::vector<std::string>& Texts() const { return _texts; }

 private:
  std::string _text;
  std::vector<std::string> _texts;
};

}  // namespace zr
