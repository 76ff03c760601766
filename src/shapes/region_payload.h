#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/geometry.h"

// The Windows RGNDATA layout of a region payload, for platforms that have no regions of their
// own. All integers are little-endian 32-bit:
//
//   offset  0  dwSize    32 (the header's size)
//   offset  4  iType     1 (RDH_RECTANGLES)
//   offset  8  nCount    the number of rectangles
//   offset 12  nRgnSize  the rectangles' size in bytes (a hint; may be 0)
//   offset 16  rcBound   left, top, right, bottom of the bounding box (a hint)
//   offset 32  nCount rectangles of 16 bytes: left, top, right, bottom (signed)
//
// The region is the union of the rectangles, in window coordinates.
namespace launcher::shapes {

inline constexpr std::size_t RegionHeaderSize = 32;
inline constexpr std::size_t RegionRectSize = 16;

// The rectangles of a payload, without the empty ones (right <= left or bottom <= top), so an
// empty list is a region that covers nothing. Nothing when the payload is rejected, as Windows
// rejects it when creating a region: a header that is short or has another dwSize or iType,
// or rectangles that run past the end. Bytes after the rectangles are ignored.
std::optional<std::vector<pictures::TRect>> ReadRegionPayload(
    std::span<const std::uint8_t> Payload);

// True when (X, Y) lies inside one of the rectangles.
bool RegionContains(const std::vector<pictures::TRect>& Rects, std::int64_t X, std::int64_t Y);

// The payload of the rectangles, with nRgnSize and rcBound filled in (rcBound all 0 when no
// rectangle is given). Throws std::length_error when the list is too long for the header's
// 32-bit counts, and std::out_of_range when a coordinate does not fit in 32 bits.
std::vector<std::uint8_t> MakeRegionPayload(const std::vector<pictures::TRect>& Rects);

// The rectangles that cover exactly the pure-white pixels (0x00FFFFFF) of Mask, in the banded
// form of Windows regions: consecutive rows with the same runs of white make one band, each
// band gives one rectangle per run, bands top to bottom and the runs of a band left to right.
// Runs are maximal, so no two rectangles of a band touch. Takes time linear in the pixels.
std::vector<pictures::TRect> MaskRegionRects(const pictures::TBitmap& Mask);

}  // namespace launcher::shapes
