#include "shell/round_sharing.h"

#include "common/generic_utility.h"

namespace zr {

Task ShareTextSequence(std::string resultText) {
  co_await EndOfFrame();
  if (GenericUtility::Instance != nullptr) GenericUtility::Instance->ShareResultText(resultText);
}

Task TakeSSAndShare(std::string resultText) {
  // The screenshot must see the frame completely drawn.
  co_await EndOfFrame();
  if (GenericUtility::Instance != nullptr) GenericUtility::Instance->ShareScreenshot(resultText);
}

}  // namespace zr
