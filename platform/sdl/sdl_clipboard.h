#pragma once

#include "platform/clipboard.h"

namespace zr {

// The desktop clipboard through SDL (needs SDL's video subsystem).
class SdlClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
};

}  // namespace zr
