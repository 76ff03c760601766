#pragma once

#include <cstdint>
#include <span>

#include "pictures/bitmap.h"

namespace launcher::pictures {

// Decodes a JPEG image into RGB pixels; greyscale, YCbCr, CMYK and YCCK images are all turned
// into RGB. Throws EInvalidPicture ("JPEG error: " and the decoder's own words) for data that
// is not a JPEG image or is cut short (corrupt data that libjpeg only warns about is read), and
// EPictureTooLarge, before decoding the pixels, for a picture beyond the limits of
// picture_limits.h.
TBitmap ReadJpeg(std::span<const std::uint8_t> Data);

}  // namespace launcher::pictures
