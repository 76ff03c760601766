#pragma once

#include <cstdint>
#include <span>

#include "platform/jpeg_decoder.h"

namespace launcher::pictures {

// The portable JPEG decoder, on libjpeg-turbo. Corrupt data that libjpeg only warns about is
// read; data that is no JPEG image or is cut short is refused. A picture beyond the limits of
// picture_limits.h is refused (EPictureTooLarge) after its header is read, before libjpeg takes
// memory for its pixels; so is one of more than MaxJpegScans scans, and one whose decoding needs
// more working memory than one bitmap may hold.
class TLibjpegDecoder final : public platform::TJpegDecoder {
 public:
  void Decode(std::span<const std::uint8_t> Data, platform::TPictureTarget& Target) override;
};

}  // namespace launcher::pictures
