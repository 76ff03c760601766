#pragma once

#include <cstdint>

namespace launcher::pictures {

// Fixed limits that keep a damaged or hostile disc from exhausting memory. They are checked
// before anything is allocated.

// A decoded picture may be at most this many pixels wide and high.
inline constexpr std::int64_t MaxPictureSide = 16384;
// Any bitmap (a decoded picture, a sprite's image strip, the view's buffer, a work image)
// holds at most this many bytes of pixels: 256 MiB, 4 bytes a pixel.
inline constexpr std::int64_t MaxBitmapBytes = std::int64_t{256} * 1024 * 1024;
inline constexpr std::int64_t MaxBitmapPixels = MaxBitmapBytes / 4;

// Throws EPictureTooLarge when a bitmap of Width x Height would break the byte limit.
// Negative sizes count as 0.
void CheckBitmapSize(std::int64_t Width, std::int64_t Height);

// Throws EPictureTooLarge when a decoded picture of Width x Height would break either limit.
void CheckPictureSize(std::int64_t Width, std::int64_t Height);

}  // namespace launcher::pictures
