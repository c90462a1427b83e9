#pragma once

#include <filesystem>

#include "platform/share_sheet.h"

namespace zr {

// The desktop has no share sheet: what the player shares is kept in a
// "Shared" folder of the data folder instead, one text file per share (the
// subject on its first line when there is one) and a copy of the attached
// file beside it, named by the time of sharing. Where it went is logged.
class FolderShareSheet final : public ShareSheet {
 public:
  explicit FolderShareSheet(std::filesystem::path dataFolder) : _folder(std::move(dataFolder) / "Shared") {}

  void Share(const ShareRequest& request) override;
  const std::filesystem::path& Folder() const { return _folder; }

 private:
  std::filesystem::path FreeName(const std::string& stem, const std::string& extension) const;

  std::filesystem::path _folder;
};

}  // namespace zr
