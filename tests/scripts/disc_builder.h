/*
 * Makes the bytes of test files in memory and moves them to and from disk. A painted bitmap
 * becomes a BMP and a sample count becomes a wave, both returned as byte vectors that WriteFile
 * can store. Text goes through the string overload of WriteFile, and ReadBytes gives a file's
 * content back. The streams are opened as binary, so \r\n and bytes above 0x7F pass through
 * unchanged.
 */
#pragma once

// Builds the files of small test discs: pictures as Windows bitmaps, waves, scripts.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/bmp_builder.h"

namespace launcher::testing {

// A 24-bit bottom-up Windows bitmap of Picture's pixels.
inline std::vector<std::uint8_t> BmpOf(const pictures::TBitmap& Picture) {
  std::vector<std::vector<std::uint8_t>> Rows;
  // A bottom-up bitmap stores its last row first. Y is signed, so the step below row 0 gives -1
  // and ends the loop.
  for (std::int64_t Y = Picture.Height() - 1; Y >= 0; --Y) {
    std::vector<std::uint8_t> Row;
    for (std::int64_t X = 0; X < Picture.Width(); ++X) {
      const pictures::TPixel Pixel = Picture.Pixel(X, Y);
      // Blue goes first: pixel 0x00112233 becomes the bytes 33 22 11.
      Row.push_back(static_cast<std::uint8_t>(Pixel));
      Row.push_back(static_cast<std::uint8_t>(Pixel >> 8));
      Row.push_back(static_cast<std::uint8_t>(Pixel >> 16));
    }
    Rows.push_back(std::move(Row));
  }
  TBmpSpec Spec;
  Spec.Width = static_cast<std::int32_t>(Picture.Width());
  Spec.Height = static_cast<std::int32_t>(Picture.Height());
  Spec.Pixels = PaddedRows(Rows);
  return MakeBmp(Spec);
}

// A picture of one colour (0x00RRGGBB) with rectangles of other colours on it.
struct TPaint {
  std::int64_t Left, Top, Right, Bottom;
  pictures::TPixel Pixel;
};
inline pictures::TBitmap Picture(std::int64_t Width, std::int64_t Height, pictures::TPixel Fill,
                                 const std::vector<TPaint>& Paints = {}) {
  pictures::TBitmap Result(Width, Height, Fill);
  // Later rectangles cover earlier ones where they overlap.
  for (const TPaint& Paint : Paints) {
    Result.Fill(pictures::TRect{Paint.Left, Paint.Top, Paint.Right, Paint.Bottom}, Paint.Pixel);
  }
  return Result;
}

// A short PCM wave: 8 kHz, 8 bits, mono.
inline std::vector<std::uint8_t> WaveOf(std::size_t Samples) {
  std::vector<std::uint8_t> Data;
  const auto U32 = [&](std::uint32_t V) {
    // Low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    for (int Shift = 0; Shift < 32; Shift += 8)
      Data.push_back(static_cast<std::uint8_t>(V >> Shift));
  };
  const auto U16 = [&](std::uint16_t V) {
    Data.push_back(static_cast<std::uint8_t>(V));
    Data.push_back(static_cast<std::uint8_t>(V >> 8));
  };
  const auto Text = [&](const char* Four) {
    for (int I = 0; I < 4; ++I) Data.push_back(static_cast<std::uint8_t>(Four[I]));
  };
  Text("RIFF");
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
  // data header, so 4 samples give 40.
  U32(static_cast<std::uint32_t>(36 + Samples));
  Text("WAVE");
  Text("fmt ");
  U32(16);
  U16(1);
  U16(1);
  U32(8000);
  U32(8000);
  U16(1);
  U16(8);
  Text("data");
  U32(static_cast<std::uint32_t>(Samples));
  for (std::size_t I = 0; I < Samples; ++I)
    Data.push_back(static_cast<std::uint8_t>(128 + (I % 16)));
  return Data;
}

inline void WriteFile(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes) {
  // The temporary stream closes at the end of the statement, before the caller goes on to use the
  // file.
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
}

inline void WriteFile(const std::filesystem::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

}  // namespace launcher::testing
