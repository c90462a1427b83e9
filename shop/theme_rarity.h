#pragma once

namespace zr {

// Which shop tab lists a theme. The numeric values are part of the catalogue.
enum class ThemeRarity {
  Basic = 0,
  Rare = 1,
  Ultra = 2,
};

}  // namespace zr
