#pragma once

#include <deque>
#include <vector>

#include "platform/random.h"

namespace zr {

// Returns queued values in order, for tests that need one exact draw ("the
// free letter lands at position 2"), and records every range it was asked
// for. A draw with nothing queued, or a queued value outside the asked range,
// fails the running test and returns minInclusive.
class ScriptedRandom : public Random {
 public:
  struct Request {
    int minInclusive;
    int maxExclusive;
    friend bool operator==(const Request&, const Request&) = default;
  };

  void Queue(int value) { _queued.push_back(value); }

  int Range(int minInclusive, int maxExclusive) override;

  const std::vector<Request>& Requests() const { return _requests; }
  bool AllUsed() const { return _queued.empty(); }

 private:
  std::deque<int> _queued;
  std::vector<Request> _requests;
};

}  // namespace zr
