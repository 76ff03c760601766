#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace launcher::platform {

// JPEG data the decoder cannot read: no JPEG file, cut short or damaged, or beyond the decoder's
// own limits. The message is the decoder's words alone ("more than 100 scans"); the core adds
// what kind of picture it was.
class EJpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a decoder puts a picture: the core says where its pixels go once their number is known.
class TPictureTarget {
 public:
  virtual ~TPictureTarget() = default;

  // The picture is Width x Height pixels. Returns room for all of them, 0x00RRGGBB, row after
  // row from the top, for the decoder to fill; empty for a picture of no pixels. Called once,
  // after the header is read and before the decoder takes memory for the pixels of its own.
  // Throws when the core refuses a picture of that size; the decoder lets that through.
  virtual std::span<std::uint32_t> PixelsFor(std::uint32_t Width, std::uint32_t Height) = 0;
};

// A JPEG decoder: greyscale, YCbCr, CMYK and YCCK pictures all come out as RGB.
class TJpegDecoder {
 public:
  virtual ~TJpegDecoder() = default;

  // Decodes the JPEG file Data into Target. Throws EJpegError for data it cannot read, with the
  // target left part filled or unasked, and passes on what the target throws.
  virtual void Decode(std::span<const std::uint8_t> Data, TPictureTarget& Target) = 0;
};

}  // namespace launcher::platform
