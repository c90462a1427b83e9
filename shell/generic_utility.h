#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/random.h"

namespace zr {

// Small shared helpers of the game, as one service. `Instance` is set in Awake
// and cleared in OnDestroy (if it is still this one).
class GenericUtility : public Component {
 public:
  static inline GenericUtility* Instance = nullptr;

  explicit GenericUtility(Random& random) : _random(random) {}

  // The 36 symbols of an account ID, "0" ... "9" then "A" ... "Z"; filled in Awake.
  std::vector<std::string> charStringList;

  void Awake() override;
  void OnDestroy() override;

  // A fresh 5-character account ID: each character drawn independently and
  // uniformly from charStringList.
  std::string GetRandom5Code();

  // 0 for not-a-number, the value otherwise (statistics divide by counts that
  // may be zero).
  static float ConvertFloatNaNToZero(float val);

 private:
  Random& _random;
};

}  // namespace zr
