#pragma once

// Builds small Windows bitmap files byte by byte, for tests of the readers.

#include <cstdint>
#include <optional>
#include <vector>

namespace launcher::testing {

// Little-endian bytes.
class TByteWriter {
 public:
  TByteWriter& U8(std::uint32_t Value) {
    FBytes.push_back(static_cast<std::uint8_t>(Value));
    return *this;
  }
  TByteWriter& U16(std::uint32_t Value) { return U8(Value).U8(Value >> 8); }
  TByteWriter& U32(std::uint32_t Value) { return U16(Value).U16(Value >> 16); }
  TByteWriter& S32(std::int32_t Value) { return U32(static_cast<std::uint32_t>(Value)); }
  TByteWriter& Bytes(const std::vector<std::uint8_t>& Values) {
    FBytes.insert(FBytes.end(), Values.begin(), Values.end());
    return *this;
  }
  TByteWriter& Zeros(std::size_t Count) {
    FBytes.resize(FBytes.size() + Count, 0);
    return *this;
  }
  void PutU32At(std::size_t Offset, std::uint32_t Value) {
    for (std::size_t I = 0; I < 4; ++I)
      FBytes.at(Offset + I) = static_cast<std::uint8_t>(Value >> (8 * I));
  }
  std::size_t Size() const { return FBytes.size(); }
  const std::vector<std::uint8_t>& Result() const { return FBytes; }

 private:
  std::vector<std::uint8_t> FBytes;
};

// Pixel rows as stored, each padded with zeros to a multiple of 4 bytes.
inline std::vector<std::uint8_t> PaddedRows(const std::vector<std::vector<std::uint8_t>>& Rows) {
  std::vector<std::uint8_t> Bytes;
  for (const auto& Row : Rows) {
    Bytes.insert(Bytes.end(), Row.begin(), Row.end());
    Bytes.resize(Bytes.size() + (4 - Row.size() % 4) % 4, 0);
  }
  return Bytes;
}

struct TBmpSpec {
  std::uint32_t HeaderSize = 40;  // 12 writes a core header
  std::int32_t Width = 1;
  std::int32_t Height = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::vector<std::uint32_t> Palette;        // 0x00RRGGBB
  std::optional<std::uint32_t> ColoursUsed;  // default: the palette's size
  // Written inside headers of 52 bytes and more, after a 40-byte header otherwise.
  std::vector<std::uint32_t> Masks;
  std::vector<std::uint8_t> Pixels;
  std::optional<std::uint32_t> PixelsOffset;  // bfOffBits; default: where the pixels are
  std::size_t GapBeforePixels = 0;            // bytes between the palette and the pixels
};

inline std::vector<std::uint8_t> MakeBmp(const TBmpSpec& Spec) {
  TByteWriter Out;
  Out.U8('B').U8('M').U32(0).U32(0).U32(0);
  Out.U32(Spec.HeaderSize);
  if (Spec.HeaderSize == 12) {
    Out.U16(static_cast<std::uint32_t>(Spec.Width)).U16(static_cast<std::uint32_t>(Spec.Height));
    Out.U16(1).U16(Spec.BitCount);
  } else {
    Out.S32(Spec.Width).S32(Spec.Height).U16(1).U16(Spec.BitCount).U32(Spec.Compression);
    Out.U32(static_cast<std::uint32_t>(Spec.Pixels.size())).U32(2835).U32(2835);
    Out.U32(Spec.ColoursUsed.value_or(static_cast<std::uint32_t>(Spec.Palette.size()))).U32(0);
    const std::size_t HeaderEnd = 14 + Spec.HeaderSize;
    if (Spec.HeaderSize > 40) {
      for (std::uint32_t Mask : Spec.Masks) {
        if (Out.Size() + 4 <= HeaderEnd) Out.U32(Mask);
      }
    }
    Out.Zeros(HeaderEnd - Out.Size());
    if (Spec.HeaderSize == 40) {
      for (std::uint32_t Mask : Spec.Masks) Out.U32(Mask);
    }
  }
  for (std::uint32_t Colour : Spec.Palette) {
    Out.U8(Colour).U8(Colour >> 8).U8(Colour >> 16);
    if (Spec.HeaderSize != 12) Out.U8(0);
  }
  Out.Zeros(Spec.GapBeforePixels);
  const auto Offset = static_cast<std::uint32_t>(Out.Size());
  Out.Bytes(Spec.Pixels);
  Out.PutU32At(2, static_cast<std::uint32_t>(Out.Size()));
  Out.PutU32At(10, Spec.PixelsOffset.value_or(Offset));
  return Out.Result();
}

}  // namespace launcher::testing
