#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pictures/bitmap.h"
#include "platform/jpeg_decoder.h"

namespace launcher::pictures {

// A picture is read as JPEG when its file name's extension, upper-cased, is exactly ".JPG",
// and as a Windows bitmap otherwise (".JPEG" included).
bool IsJpegFileName(std::string_view FileName);

// Decodes a JPEG file with the platform's decoder. Throws EInvalidPicture ("JPEG error: " and
// the decoder's words) for data the decoder cannot read, and EPictureTooLarge, before the
// bitmap is made, for a picture beyond the limits of picture_limits.h or the pixel budget.
TBitmap ReadJpeg(platform::TJpegDecoder& Decoder, std::span<const std::uint8_t> Data);

// Decodes the bytes of the file FileName the way its name says (IsJpegFileName): JPEG with
// Jpeg, a Windows bitmap with ReadBmp.
TBitmap ReadPicture(std::string_view FileName, std::span<const std::uint8_t> Data,
                    platform::TJpegDecoder& Jpeg);

}  // namespace launcher::pictures
