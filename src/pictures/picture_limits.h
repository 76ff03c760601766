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

// A progressive JPEG picture is sent as a series of scans, each refining the whole picture, and
// its decoder works through the whole picture for each. Real encoders write a dozen or so; a
// file of thousands of tiny scans would keep the launcher busy for minutes, so a picture of
// more scans is refused.
inline constexpr int MaxJpegScans = 100;

// Throws EPictureTooLarge when a bitmap of Width x Height would break the byte limit.
// Negative sizes count as 0.
void CheckBitmapSize(std::int64_t Width, std::int64_t Height);

// Throws EPictureTooLarge when a decoded picture of Width x Height would break either limit.
void CheckPictureSize(std::int64_t Width, std::int64_t Height);

}  // namespace launcher::pictures
