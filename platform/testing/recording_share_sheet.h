#pragma once

#include <vector>

#include "platform/share_sheet.h"

namespace zr {

// A share sheet that records every request, in order.
class RecordingShareSheet : public ShareSheet {
 public:
  void Share(const ShareRequest& request) override { _requests.push_back(request); }

  const std::vector<ShareRequest>& Requests() const { return _requests; }

 private:
  std::vector<ShareRequest> _requests;
};

}  // namespace zr
