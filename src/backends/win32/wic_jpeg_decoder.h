#pragma once

#include <cstdint>
#include <span>

#include "platform/jpeg_decoder.h"

namespace launcher::backends::win32 {

// JPEG through the Windows Imaging Component, which every Windows (and wine) has: the same
// pixels as the portable decoder gives, and the same limits, checked on the frame header before
// the imaging component sees the data. COM is taken for the calling thread while a picture is
// decoded; a thread that has it already keeps it as it was.
class TWicJpegDecoder final : public platform::TJpegDecoder {
 public:
  void Decode(std::span<const std::uint8_t> Data, platform::TPictureTarget& Target) override;
};

}  // namespace launcher::backends::win32
