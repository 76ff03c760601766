#pragma once

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"

namespace launcher::pictures {

// Encodes a bitmap as an 8-bit RGB PNG, pixel for pixel, compressed at zlib's fastest level:
// the files are snapshots for checking a run (kdm run --render, kdm decode), where writing them
// quickly matters more than a smaller file. An empty bitmap cannot be a PNG: it throws
// std::invalid_argument.
std::vector<std::uint8_t> EncodePng(const TBitmap& Bitmap);

}  // namespace launcher::pictures
