#pragma once

#include <string>
#include <vector>

#include "platform/web_links.h"

namespace zr {

// Web links that record every address asked for. As the real backend, only
// http and https addresses are opened; the others are recorded as refused.
class RecordingWebLinks : public WebLinks {
 public:
  bool Open(const std::string& url) override;

  const std::vector<std::string>& Opened() const { return _opened; }
  const std::vector<std::string>& Refused() const { return _refused; }

 private:
  std::vector<std::string> _opened;
  std::vector<std::string> _refused;
};

}  // namespace zr
