#pragma once

#include <cstdint>

namespace launcher::platform {

// 32-bit pixels 0x00RRGGBB, rows top down, Width pixels a row with no padding.
struct TPixelImage {
  const std::uint32_t* Pixels = nullptr;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

}  // namespace launcher::platform
