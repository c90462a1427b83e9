#pragma once

#include <cstdint>

namespace zr {

// An RGBA colour in bytes, as images and labels are painted.
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace zr
