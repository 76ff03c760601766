/*
 * Builds the whole bitmap in memory, headers first and then pixel rows, and writes it to the file
 * in one go. The sizes in the headers are computed from the canvas dimensions before the pixels
 * are appended.
 */
#include "bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "little_endian.h"

namespace launcher::demo {

void SaveBmp(const TCanvas& Picture, const std::filesystem::path& Path) {
  const auto Width = static_cast<std::uint32_t>(Picture.Width());
  const auto Height = static_cast<std::uint32_t>(Picture.Height());
  // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16.
  const std::uint32_t RowBytes = (Width * 3 + 3) / 4 * 4;
  constexpr std::uint32_t HeadersBytes = 14 + 40;
  std::vector<std::uint8_t> Out;
  // The file header.
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, HeadersBytes + RowBytes * Height);
  Put32(Out, 0);
  Put32(Out, HeadersBytes);
  // The information header: BITMAPINFOHEADER, uncompressed, 24 bits, 72 dpi.
  Put32(Out, 40);
  Put32(Out, Width);
  Put32(Out, Height);
  Put16(Out, 1);
  Put16(Out, 24);
  Put32(Out, 0);
  Put32(Out, RowBytes * Height);
  Put32(Out, 2835);
  Put32(Out, 2835);
  Put32(Out, 0);
  Put32(Out, 0);
  // A positive height in the header means bottom-up rows, so the last row goes first.
  for (int Y = Picture.Height() - 1; Y >= 0; --Y) {
    const std::size_t RowStart = Out.size();
    for (int X = 0; X < Picture.Width(); ++X) {
      const TRgb Pixel = Picture.Pixel(X, Y);
      Out.push_back(Pixel.B);
      Out.push_back(Pixel.G);
      Out.push_back(Pixel.R);
    }
    // Zero bytes fill the row to the length that the header sizes count on.
    Out.resize(RowStart + RowBytes, 0);
  }
  std::ofstream File(Path, std::ios::binary);
  File.write(reinterpret_cast<const char*>(Out.data()), static_cast<std::streamsize>(Out.size()));
  if (!File) throw std::runtime_error("cannot write " + Path.string());
}

}  // namespace launcher::demo
