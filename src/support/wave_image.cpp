#include "support/wave_image.h"

#include <algorithm>
#include <cstring>

namespace launcher::support {

namespace {

constexpr std::size_t HeaderSize = 8;  // a chunk's id and size
constexpr std::size_t PcmFormatSize = 16;
constexpr std::size_t ExtensibleFormatSize = 18;  // with the size of the extra bytes
constexpr std::uint16_t PcmFormatTag = 1;

std::uint32_t ReadLittle32(const std::uint8_t* Bytes) {
  return std::uint32_t{Bytes[0]} | std::uint32_t{Bytes[1]} << 8 | std::uint32_t{Bytes[2]} << 16 |
         std::uint32_t{Bytes[3]} << 24;
}

std::uint16_t ReadLittle16(const std::uint8_t* Bytes) {
  return static_cast<std::uint16_t>(Bytes[0] | Bytes[1] << 8);
}

void WriteLittle32(std::uint8_t* Bytes, std::size_t Value) {
  for (int I = 0; I < 4; ++I) Bytes[I] = static_cast<std::uint8_t>(Value >> (8 * I));
}

bool IsId(const std::uint8_t* Bytes, const char* Id) { return std::memcmp(Bytes, Id, 4) == 0; }

// A format chunk that holds every field it announces.
bool WholeFormat(const std::uint8_t* Format, std::size_t Size) {
  if (Size < PcmFormatSize) return false;
  if (ReadLittle16(Format) == PcmFormatTag) return true;
  return Size >= ExtensibleFormatSize &&
         ExtensibleFormatSize + ReadLittle16(Format + PcmFormatSize) <= Size;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BoundedWaveCopy(std::span<const std::uint8_t> Wave) {
  if (Wave.size() < 12 || !IsId(Wave.data(), "RIFF") || !IsId(Wave.data() + 8, "WAVE") ||
      Wave.size() - HeaderSize > UINT32_MAX) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> Copy(Wave.begin(), Wave.end());
  std::uint8_t* Bytes = Copy.data();
  std::size_t End = std::min<std::size_t>(HeaderSize + ReadLittle32(Bytes + 4), Copy.size());

  bool HasFormat = false;
  bool HasData = false;
  std::size_t Offset = 12;
  while (Offset + HeaderSize <= End) {
    std::uint8_t* Chunk = Bytes + Offset;
    std::size_t Size = ReadLittle32(Chunk + 4);
    if (Size > End - Offset - HeaderSize) {
      // Cut short: the chunk keeps what the image holds, and is the last.
      Size = End - Offset - HeaderSize;
      WriteLittle32(Chunk + 4, Size);
      End = Offset + HeaderSize + Size;
    }
    if (IsId(Chunk, "fmt ") && !HasFormat) {
      if (!WholeFormat(Chunk + HeaderSize, Size)) return std::nullopt;
      HasFormat = true;
    } else if (IsId(Chunk, "data") && HasFormat) {
      HasData = true;
      // The player reads nothing after the samples.
      End = Offset + HeaderSize + Size;
      break;
    }
    Offset += HeaderSize + Size + (Size & 1);  // chunks start at even offsets
  }
  if (!HasData) return std::nullopt;
  WriteLittle32(Bytes + 4, End - HeaderSize);
  return Copy;
}

}  // namespace launcher::support
