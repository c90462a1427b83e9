#pragma once

#include <string>

namespace zr {

// The device clipboard (UTF-8 text). Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  // "" when the clipboard is empty or holds no text.
  virtual std::string GetText() const = 0;
};

}  // namespace zr
