#pragma once

#include <cstdint>
#include <string>

namespace zr::bench {

// Distinct 5-character account IDs, scattered over the ID space: i times a
// multiplier prime to 36^5, so the files' rows do not arrive in ID order.
inline std::string ScatteredAccountId(std::uint64_t i) {
  constexpr std::uint64_t kIdSpace = 36ull * 36 * 36 * 36 * 36;
  static const char* symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t code = (i * 2654435761ull) % kIdSpace;
  std::string id(5, '0');
  for (int k = 4; k >= 0; --k) {
    id[static_cast<std::size_t>(k)] = symbols[code % 36];
    code /= 36;
  }
  return id;
}

}  // namespace zr::bench
