#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pictures/colour.h"
#include "pictures/geometry.h"
#include "pictures/pixel_allocator.h"

namespace launcher::pictures {

// A picture in memory: Width x Height pixels of 0x00RRGGBB, rows top to bottom. Every bitmap of
// the system (decoded pictures, sprite strips, the view's buffer, work images) is one of these,
// so painting it on a 32-bit surface is a straight copy. The rows lie one after the other with no
// gap (Pixels() and the window systems' images rely on it), from an address aligned to a cache
// line or, for large bitmaps, to a page (pixel_allocator.h).
//
// Sizes are checked against the limits of picture_limits.h before any memory is taken, and
// the pixels of all bitmaps together against the budget of pixel_budget.h.
class TBitmap {
 public:
  TBitmap() = default;
  // A bitmap of the given size, every pixel Fill. Negative sizes count as 0.
  TBitmap(std::int64_t Width, std::int64_t Height, TPixel Fill = BlackPixel);
  // A bitmap of the given size whose pixels are not set, for a decoder that writes every one:
  // filling them first would cost as much as a fast decoder's own pass over them.
  static TBitmap Unfilled(std::int64_t Width, std::int64_t Height);

  std::int64_t Width() const { return FWidth; }
  std::int64_t Height() const { return FHeight; }
  TRect Bounds() const { return TRect{0, 0, FWidth, FHeight}; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Changes the size. Pixels that lie inside both the old and the new size keep their place;
  // new pixels are Fill. Negative sizes count as 0.
  void SetSize(std::int64_t Width, std::int64_t Height, TPixel Fill = BlackPixel);
  // Changes the size for a caller that writes every pixel next: when the size changes, no pixel
  // keeps its value or is filled.
  void SetSizeUnfilled(std::int64_t Width, std::int64_t Height);

  // The stored pixel; outside the bitmap, black.
  TPixel Pixel(std::int64_t X, std::int64_t Y) const {
    return Bounds().Contains(X, Y) ? FPixels[Index(X, Y)] : BlackPixel;
  }
  // Stores a pixel; outside the bitmap, nothing happens.
  void SetPixel(std::int64_t X, std::int64_t Y, TPixel Value) {
    if (Bounds().Contains(X, Y)) FPixels[Index(X, Y)] = Value;
  }

  TPixel* Row(std::int64_t Y) { return FPixels.data() + Index(0, Y); }
  const TPixel* Row(std::int64_t Y) const { return FPixels.data() + Index(0, Y); }
  std::span<const TPixel> Pixels() const { return FPixels; }

  // Sets every pixel of Rect that lies inside the bitmap to Value.
  void Fill(const TRect& Rect, TPixel Value);
  void Fill(TPixel Value) { Fill(Bounds(), Value); }

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  std::size_t Index(std::int64_t X, std::int64_t Y) const {
    return static_cast<std::size_t>(Y * FWidth + X);
  }

  std::int64_t FWidth = 0;
  std::int64_t FHeight = 0;
  std::vector<TPixel, TPixelAllocator<TPixel>> FPixels;
};

}  // namespace launcher::pictures
