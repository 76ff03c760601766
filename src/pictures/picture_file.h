#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pictures/bitmap.h"

namespace launcher::pictures {

// A picture is read as JPEG when its file name's extension, upper-cased, is exactly ".JPG",
// and as a Windows bitmap otherwise (".JPEG" included).
bool IsJpegFileName(std::string_view FileName);

// Decodes the bytes of the file FileName the way its name says (IsJpegFileName).
TBitmap ReadPicture(std::string_view FileName, std::span<const std::uint8_t> Data);

}  // namespace launcher::pictures
