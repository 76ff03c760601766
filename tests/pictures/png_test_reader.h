#pragma once

// Reads a PNG back with libpng's simplified API, for tests of what the project writes.

#include <png.h>

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"

namespace launcher::testing {

struct TPngContent {
  png_uint_32 Format = 0;  // the file's own PNG_FORMAT_FLAG_* bits
  pictures::TBitmap Pixels;
};

// The pixels as 0x00RRGGBB; an empty bitmap when the data is no PNG.
inline TPngContent ReadPngForTest(const std::vector<std::uint8_t>& Data) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&Image, Data.data(), Data.size()) == 0) return {};
  TPngContent Content;
  Content.Format = Image.format;
  Image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> Samples(PNG_IMAGE_SIZE(Image));
  if (png_image_finish_read(&Image, nullptr, Samples.data(), 0, nullptr) == 0) return {};
  Content.Pixels = pictures::TBitmap(Image.width, Image.height);
  for (png_uint_32 Y = 0; Y < Image.height; ++Y) {
    for (png_uint_32 X = 0; X < Image.width; ++X) {
      const png_byte* Rgb = &Samples[(std::size_t{Y} * Image.width + X) * 3];
      Content.Pixels.SetPixel(
          X, Y, (std::uint32_t{Rgb[0]} << 16) | (std::uint32_t{Rgb[1]} << 8) | Rgb[2]);
    }
  }
  return Content;
}

}  // namespace launcher::testing
