/*
 * Turns the white pixels of a mask into rectangles, and converts rectangle lists to and from the
 * bytes of a Windows RGNDATA block. MaskRegionRects yields a list that MakeRegionPayload can
 * write; ReadRegionPayload checks such bytes and gives back a list that RegionContains can test
 * points against. The functions share no state. Coordinates are 64-bit in memory but 32-bit
 * little-endian in the bytes, so writing can fail on range.
 */
#include "shapes/region_payload.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace launcher::shapes {

namespace {

constexpr std::uint32_t HeaderSizeValue = 32;
constexpr std::uint32_t RectanglesType = 1;  // RDH_RECTANGLES

// Does no bounds check: the caller must have made sure that four bytes follow Offset.
std::uint32_t ReadU32(std::span<const std::uint8_t> Bytes, std::size_t Offset) {
  return static_cast<std::uint32_t>(Bytes[Offset]) |
         static_cast<std::uint32_t>(Bytes[Offset + 1]) << 8 |
         static_cast<std::uint32_t>(Bytes[Offset + 2]) << 16 |
         static_cast<std::uint32_t>(Bytes[Offset + 3]) << 24;
}

std::int64_t ReadS32(std::span<const std::uint8_t> Bytes, std::size_t Offset) {
  // The cast to 32 bits restores the sign before widening: FF FF FF FF reads as -1, not
  // 4294967295.
  return static_cast<std::int32_t>(ReadU32(Bytes, Offset));
}

void PutU32(std::vector<std::uint8_t>& Bytes, std::uint32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8)
    Bytes.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

void PutS32(std::vector<std::uint8_t>& Bytes, std::int64_t Value) {
  if (Value < std::numeric_limits<std::int32_t>::min() ||
      Value > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range("Region coordinate does not fit in 32 bits");
  }
  PutU32(Bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(Value)));
}

// The maximal runs of white pixels of one row, as [Left, Right) pairs.
using TRuns = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Right is exclusive: a row of width 5 with white at 0, 1 and 4 gives [0, 2) and [4, 5).
void FindRuns(const pictures::TPixel* Row, std::int64_t Width, TRuns& Runs) {
  Runs.clear();
  std::int64_t X = 0;
  while (X < Width) {
    while (X < Width && Row[X] != pictures::WhitePixel) ++X;
    // The row ended in non-white pixels; going on would add an empty run.
    if (X == Width) break;
    const std::int64_t Left = X;
    while (X < Width && Row[X] == pictures::WhitePixel) ++X;
    Runs.emplace_back(Left, X);
  }
}

}  // namespace

std::optional<std::vector<pictures::TRect>> ReadRegionPayload(
    std::span<const std::uint8_t> Payload) {
  if (Payload.size() < RegionHeaderSize) return std::nullopt;
  if (ReadU32(Payload, 0) != HeaderSizeValue || ReadU32(Payload, 4) != RectanglesType)
    return std::nullopt;
  // 64-bit arithmetic: a count of up to 2^32 - 1 rectangles cannot wrap.
  const std::uint64_t Count = ReadU32(Payload, 8);
  // Dividing the room left bounds Count before anything is reserved or read, so a false count
  // cannot cause a huge allocation. Bytes after the last counted rectangle are ignored.
  if (Count > (Payload.size() - RegionHeaderSize) / RegionRectSize) return std::nullopt;
  std::vector<pictures::TRect> Rects;
  Rects.reserve(static_cast<std::size_t>(Count));
  for (std::size_t I = 0; I < Count; ++I) {
    const std::size_t Offset = RegionHeaderSize + I * RegionRectSize;
    const pictures::TRect Rect{ReadS32(Payload, Offset), ReadS32(Payload, Offset + 4),
                               ReadS32(Payload, Offset + 8), ReadS32(Payload, Offset + 12)};
    if (!Rect.Empty()) Rects.push_back(Rect);
  }
  return Rects;
}

bool RegionContains(const std::vector<pictures::TRect>& Rects, std::int64_t X, std::int64_t Y) {
  return std::any_of(Rects.begin(), Rects.end(),
                     [X, Y](const pictures::TRect& Rect) { return Rect.Contains(X, Y); });
}

std::vector<std::uint8_t> MakeRegionPayload(const std::vector<pictures::TRect>& Rects) {
  // nCount and nRgnSize are 32-bit.
  if (Rects.size() > std::numeric_limits<std::uint32_t>::max() / RegionRectSize)
    throw std::length_error("Too many rectangles for a region");
  pictures::TRect Bound;
  bool First = true;
  for (const pictures::TRect& Rect : Rects) {
    // Empty rectangles do not stretch the bound, yet they are still counted and written below;
    // ReadRegionPayload drops them.
    if (Rect.Empty()) continue;
    if (First) {
      Bound = Rect;
      First = false;
    } else {
      Bound =
          pictures::TRect{std::min(Bound.Left, Rect.Left), std::min(Bound.Top, Rect.Top),
                          std::max(Bound.Right, Rect.Right), std::max(Bound.Bottom, Rect.Bottom)};
    }
  }
  std::vector<std::uint8_t> Bytes;
  Bytes.reserve(RegionHeaderSize + Rects.size() * RegionRectSize);
  const auto Count = static_cast<std::uint32_t>(Rects.size());
  PutU32(Bytes, HeaderSizeValue);
  PutU32(Bytes, RectanglesType);
  PutU32(Bytes, Count);
  PutU32(Bytes, Count * static_cast<std::uint32_t>(RegionRectSize));
  for (const std::int64_t Value : {Bound.Left, Bound.Top, Bound.Right, Bound.Bottom})
    PutS32(Bytes, Value);
  for (const pictures::TRect& Rect : Rects) {
    for (const std::int64_t Value : {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom})
      PutS32(Bytes, Value);
  }
  return Bytes;
}

// Merges consecutive rows with identical runs into one band, giving one rectangle per run. If rows
// 0 and 1 are white at [1, 3) and row 2, the last, at [0, 4), the result is {1, 0, 3, 2} and {0,
// 2, 4, 3}.
std::vector<pictures::TRect> MaskRegionRects(const pictures::TBitmap& Mask) {
  std::vector<pictures::TRect> Rects;
  TRuns Band;  // the runs shared by every row of the open band
  TRuns Runs;
  std::int64_t BandTop = 0;
  const auto CloseBand = [&](std::int64_t Bottom) {
    for (const auto& [Left, Right] : Band)
      Rects.push_back(pictures::TRect{Left, BandTop, Right, Bottom});
  };
  for (std::int64_t Y = 0; Y < Mask.Height(); ++Y) {
    FindRuns(Mask.Row(Y), Mask.Width(), Runs);
    if (Runs == Band) continue;
    // Must come before the swap and the new BandTop, since it reads the old band's runs and top.
    CloseBand(Y);
    std::swap(Band, Runs);
    BandTop = Y;
  }
  // The last band has no differing row after it to close it.
  CloseBand(Mask.Height());
  return Rects;
}

}  // namespace launcher::shapes
