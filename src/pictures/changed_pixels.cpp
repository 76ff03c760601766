/*
 * Both copies clip the image to the surface, then walk the shared rows through the same two
 * address helpers, so the bounds they return are in the surface's coordinates. One compares each
 * row first and writes only the span that differs; the other writes whole rows without reading the
 * surface. Image and surface must not overlap in memory, as memcpy requires.
 */
#include "pictures/changed_pixels.h"

#include <algorithm>
#include <cstring>

namespace launcher::pictures {

namespace {

// The part of Image that lies in Surface's area, empty when there is nothing to copy.
TRect SharedArea(const TPixelSurface& Surface, const TPlacedPixels& Image) {
  if (Surface.Data == nullptr || Image.Pixels == nullptr || Image.Width <= 0 || Image.Height <= 0) {
    return {};
  }
  // Areas that do not meet give an inverted rectangle, so callers test Empty() before casting its
  // width to an unsigned size.
  return Intersect(TRect::FromSize(Image.Left, Image.Top, Image.Width, Image.Height), Surface.Area);
}

// Row Row of the shared area Target, in the image and on the surface.
const std::uint32_t* ImageRow(const TPlacedPixels& Image, const TRect& Target, std::int64_t Row) {
  // Target lies inside the image, so neither difference is negative: with Left -3 and Target.Left
  // 0, each row starts 3 pixels in.
  return Image.Pixels +
         static_cast<std::size_t>(Row - Image.Top) * static_cast<std::size_t>(Image.Width) +
         static_cast<std::size_t>(Target.Left - Image.Left);
}
std::uint32_t* SurfaceRow(const TPixelSurface& Surface, const TRect& Target, std::int64_t Row) {
  return reinterpret_cast<std::uint32_t*>(
      Surface.Data + static_cast<std::size_t>(Row - Surface.Area.Top) * Surface.Stride +
      static_cast<std::size_t>(Target.Left - Surface.Area.Left) * sizeof(std::uint32_t));
}

}  // namespace

TRect CopyChangedPixels(const TPixelSurface& Surface, const TPlacedPixels& Image) {
  const TRect Target = SharedArea(Surface, Image);
  if (Target.Empty()) return {};
  const auto Width = static_cast<std::size_t>(Target.Width());
  // Starts inside out, so the first differing row sets every edge through min and max.
  TRect Changed{Target.Right, Target.Bottom, Target.Left, Target.Top};
  for (std::int64_t Row = Target.Top; Row < Target.Bottom; ++Row) {
    const std::uint32_t* From = ImageRow(Image, Target, Row);
    std::uint32_t* To = SurfaceRow(Surface, Target, Row);
    // Past this test at least one pixel differs, which is what stops both unbounded scans below.
    if (std::memcmp(To, From, Width * sizeof(std::uint32_t)) == 0) continue;
    std::size_t First = 0;
    while (To[First] == From[First]) ++First;
    // Last is exclusive: if only pixels 2 and 5 differ, First is 2, Last is 6, and four pixels are
    // copied.
    std::size_t Last = Width;
    while (To[Last - 1] == From[Last - 1]) --Last;
    std::memcpy(To + First, From + First, (Last - First) * sizeof(std::uint32_t));
    Changed.Left = std::min(Changed.Left, Target.Left + static_cast<std::int64_t>(First));
    Changed.Right = std::max(Changed.Right, Target.Left + static_cast<std::int64_t>(Last));
    Changed.Top = std::min(Changed.Top, Row);
    // Rows ascend, so the latest differing row is the lowest.
    Changed.Bottom = Row + 1;
  }
  return Changed.Empty() ? TRect{} : Changed;
}

TRect CopyPixels(const TPixelSurface& Surface, const TPlacedPixels& Image) {
  const TRect Target = SharedArea(Surface, Image);
  if (Target.Empty()) return {};
  const std::size_t RowBytes = static_cast<std::size_t>(Target.Width()) * sizeof(std::uint32_t);
  for (std::int64_t Row = Target.Top; Row < Target.Bottom; ++Row)
    std::memcpy(SurfaceRow(Surface, Target, Row), ImageRow(Image, Target, Row), RowBytes);
  return Target;
}

}  // namespace launcher::pictures
