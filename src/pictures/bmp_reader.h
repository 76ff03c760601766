#pragma once

#include <cstdint>
#include <span>

#include "pictures/bitmap.h"

namespace launcher::pictures {

// Decodes a Windows bitmap file (BMP), from its file header on: OS/2 core headers and Windows
// info headers of 40, 52, 56, 108 and 124 bytes (and the 64-byte OS/2 2.x header, uncompressed
// or RLE); 1, 4, 8, 16, 24 and 32 bits a pixel; RLE4 and RLE8; bit-field masks; bottom-up and
// top-down rows; palettes shorter than the bit depth allows, whose missing colours are black.
// Alpha is dropped; bit-field channels are widened to 8 bits as ImageMagick widens them. Throws
// EInvalidPicture ("Bitmap image is not valid") for data that is not such a bitmap or is cut short,
// and EPictureTooLarge, before allocating, for a picture beyond the limits of picture_limits.h.
TBitmap ReadBmp(std::span<const std::uint8_t> Data);

}  // namespace launcher::pictures
