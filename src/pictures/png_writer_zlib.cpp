#include <zlib.h>

#include <stdexcept>
#include <string>

#include "pictures/png_writer.h"

// The PNG writer of the Windows build, which has zlib but no libpng: the same pixels in a file
// of the same kind (8-bit RGB, not interlaced), every row unfiltered, the whole image one
// compressed block at zlib's fastest level. Its bytes need not be libpng's.
namespace launcher::pictures {

namespace {

void AppendBigEndian(std::vector<std::uint8_t>& Bytes, std::uint32_t Value) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) {
    Bytes.push_back(static_cast<std::uint8_t>(Value >> Shift));
  }
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& Png, const char (&Type)[5],
                 const std::vector<std::uint8_t>& Data) {
  AppendBigEndian(Png, static_cast<std::uint32_t>(Data.size()));
  const std::size_t TypeAt = Png.size();
  Png.insert(Png.end(), Type, Type + 4);
  Png.insert(Png.end(), Data.begin(), Data.end());
  const uLong Crc = crc32(0L, Png.data() + TypeAt, static_cast<uInt>(Png.size() - TypeAt));
  AppendBigEndian(Png, static_cast<std::uint32_t>(Crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& Bitmap) {
  if (Bitmap.Empty()) throw std::invalid_argument("an empty bitmap cannot be a PNG");
  const auto Width = static_cast<std::size_t>(Bitmap.Width());
  const auto Height = static_cast<std::size_t>(Bitmap.Height());
  // Each row: filter type 0 (none), then R, G, B of each pixel.
  const std::size_t RowBytes = 1 + Width * 3;
  std::vector<std::uint8_t> Raw(RowBytes * Height);
  for (std::size_t Y = 0; Y < Height; ++Y) {
    std::uint8_t* Row = Raw.data() + Y * RowBytes;
    Row[0] = 0;
    const TPixel* Line = Bitmap.Row(static_cast<std::int64_t>(Y));
    for (std::size_t X = 0; X < Width; ++X) {
      Row[1 + 3 * X] = static_cast<std::uint8_t>(Line[X] >> 16);
      Row[1 + 3 * X + 1] = static_cast<std::uint8_t>(Line[X] >> 8);
      Row[1 + 3 * X + 2] = static_cast<std::uint8_t>(Line[X]);
    }
  }

  uLongf Packed = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<std::uint8_t> Compressed(Packed);
  if (compress2(Compressed.data(), &Packed, Raw.data(), static_cast<uLong>(Raw.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw std::runtime_error("PNG error: cannot compress the image");
  }
  Compressed.resize(Packed);

  std::vector<std::uint8_t> Header;
  AppendBigEndian(Header, static_cast<std::uint32_t>(Width));
  AppendBigEndian(Header, static_cast<std::uint32_t>(Height));
  // Bit depth 8, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
  Header.insert(Header.end(), {8, 2, 0, 0, 0});

  std::vector<std::uint8_t> Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(Png, "IHDR", Header);
  AppendChunk(Png, "IDAT", Compressed);
  AppendChunk(Png, "IEND", {});
  return Png;
}

}  // namespace launcher::pictures
