#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/geometry.h"

namespace launcher::pictures {

// 32-bit pixels in memory that stand for the rectangle Area: row Y of Area starts at
// Data + (Y - Area.Top) * Stride bytes.
struct TPixelSurface {
  std::uint8_t* Data = nullptr;
  std::size_t Stride = 0;
  TRect Area;
};

// 32-bit pixels of an image, Width a row without padding, placed with its top-left corner at
// (Left, Top) in the surface's coordinates.
struct TPlacedPixels {
  const std::uint32_t* Pixels = nullptr;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  std::int64_t Left = 0;
  std::int64_t Top = 0;
};

// Copies onto Surface the pixels of Image that lie in its area and differ from what it holds,
// and returns the bounds of those pixels, empty when none differed. A window that repaints
// only that rectangle sends the screen a glowing button, not the whole window, each frame.
TRect CopyChangedPixels(const TPixelSurface& Surface, const TPlacedPixels& Image);

// Copies onto Surface every pixel of Image that lies in its area, and returns their bounds: for
// a surface whose pixels are not set yet.
TRect CopyPixels(const TPixelSurface& Surface, const TPlacedPixels& Image);

}  // namespace launcher::pictures
