#include "pictures/bitmap.h"

#include <algorithm>

#include "pictures/picture_limits.h"

namespace launcher::pictures {

TBitmap::TBitmap(std::int64_t Width, std::int64_t Height, TPixel Fill) {
  SetSize(Width, Height, Fill);
}

TBitmap TBitmap::Unfilled(std::int64_t Width, std::int64_t Height) {
  TBitmap Bitmap;
  Width = std::max<std::int64_t>(Width, 0);
  Height = std::max<std::int64_t>(Height, 0);
  Bitmap.FWidth = Width;
  Bitmap.FHeight = Height;
  if (Width == 0 || Height == 0) return Bitmap;
  CheckBitmapSize(Width, Height);
  Bitmap.FPixels.resize(static_cast<std::size_t>(Width * Height));
  return Bitmap;
}

void TBitmap::SetSize(std::int64_t Width, std::int64_t Height, TPixel Fill) {
  Width = std::max<std::int64_t>(Width, 0);
  Height = std::max<std::int64_t>(Height, 0);
  if (Width == 0 || Height == 0) {
    // An empty bitmap keeps its other dimension, as a strip of no cells keeps its height.
    FPixels.clear();
    FPixels.shrink_to_fit();
    FWidth = Width;
    FHeight = Height;
    return;
  }
  if (Width == FWidth && Height == FHeight) return;
  CheckBitmapSize(Width, Height);
  std::vector<TPixel, TUnfilledAllocator<TPixel>> Resized(static_cast<std::size_t>(Width * Height),
                                                          Fill);
  const std::int64_t KeptWidth = std::min(Width, FWidth);
  const std::int64_t KeptHeight = std::min(Height, FHeight);
  for (std::int64_t Y = 0; KeptWidth > 0 && Y < KeptHeight; ++Y) {
    const TPixel* From = Row(Y);
    std::copy(From, From + KeptWidth, Resized.begin() + static_cast<std::ptrdiff_t>(Y * Width));
  }
  FPixels = std::move(Resized);
  FWidth = Width;
  FHeight = Height;
}

void TBitmap::Fill(const TRect& Rect, TPixel Value) {
  const TRect Area = Intersect(Rect, Bounds());
  if (Area.Empty()) return;
  for (std::int64_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    TPixel* Line = Row(Y);
    std::fill(Line + Area.Left, Line + Area.Right, Value);
  }
}

}  // namespace launcher::pictures
