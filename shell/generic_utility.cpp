/*
 * Fills a symbol table in Awake and draws account codes from it, so Awake must run before
 * GetRandom5Code.
 */
#include "shell/generic_utility.h"

#include <cmath>

namespace zr {

void GenericUtility::Awake() {
  Instance = this;
  // Keeps a repeated Awake from doubling the table.
  charStringList.clear();
  for (char digit = '0'; digit <= '9'; ++digit) charStringList.emplace_back(1, digit);
  for (char letter = 'A'; letter <= 'Z'; ++letter) charStringList.emplace_back(1, letter);
}

void GenericUtility::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Symbols may repeat, and nothing here checks whether a code is already taken.
std::string GenericUtility::GetRandom5Code() {
  std::string code;
  for (int i = 0; i < 5; ++i) {
    // Range's upper bound is exclusive: indices 0 to 35.
    code += charStringList[static_cast<std::size_t>(_random.Range(0, static_cast<int>(charStringList.size())))];
  }
  return code;
}

// Infinity passes through unchanged: 0/0 becomes 0, but 1/0 does not.
float GenericUtility::ConvertFloatNaNToZero(float val) { return std::isnan(val) ? 0.0f : val; }

}  // namespace zr
