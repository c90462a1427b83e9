#pragma once

#include <string>

namespace zr {

// Opens a web address in the device's browser. Only http and https addresses
// are opened; anything else is refused (false, logged). Main thread only.
class WebLinks {
 public:
  virtual ~WebLinks() = default;
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace zr
