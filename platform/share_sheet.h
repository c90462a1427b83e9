#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zr {

// What the player hands to the device's share sheet.
struct ShareRequest {
  std::string text;
  std::string subject;                          // "" for none
  std::optional<std::filesystem::path> file;    // one attached file, if any
};

// The device's share sheet. Sharing reports nothing back: what the player does
// with the sheet (send, cancel) is not observed. Main thread only.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace zr
