// A wave file (PLAYWAVE) as both wave channels first take it: the bounded copy that SDL reads
// and the Windows system's player is handed. The player trusts the sizes written in the image, so
// in every copy it accepts, the RIFF size and each chunk up to the samples lie within the copy, and
// the format comes first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "support/wave_image.h"

namespace {

std::uint32_t Little32(const std::uint8_t* Bytes) {
  return std::uint32_t{Bytes[0]} | std::uint32_t{Bytes[1]} << 8 | std::uint32_t{Bytes[2]} << 16 |
         std::uint32_t{Bytes[3]} << 24;
}

// Walks the chunks as the system's player does, from the RIFF header to the samples; false when
// a size would lead it past the image.
bool StaysWithin(const std::vector<std::uint8_t>& Image) {
  if (Image.size() < 12) return false;
  const std::size_t End = std::size_t{8} + Little32(Image.data() + 4);
  if (End > Image.size()) return false;
  bool HasFormat = false;
  std::size_t Offset = 12;
  while (Offset + 8 <= End) {
    const std::uint8_t* Chunk = Image.data() + Offset;
    const std::size_t Size = Little32(Chunk + 4);
    if (Size > End - Offset - 8) return false;
    if (std::memcmp(Chunk, "fmt ", 4) == 0) HasFormat = true;
    if (std::memcmp(Chunk, "data", 4) == 0 && HasFormat) return true;
    Offset += 8 + Size + (Size & 1);
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using launcher::support::BoundedWaveCopy;
  const auto Copy = BoundedWaveCopy(std::span<const std::uint8_t>(Data, Size));
  if (Copy && (Copy->size() != Size || !StaysWithin(*Copy))) std::abort();
  return 0;
}
