/*
 * Reads a window's shape payload into rectangles, then turns such a list into a cairo region; a
 * caller must deal with the "no shape" result itself, since the second step takes only a list.
 */
#include "backends/gtk/region_shape.h"

#include "shapes/region_payload.h"

namespace launcher::backends::gtk {

std::optional<std::vector<pictures::TRect>> ShapeOfPayload(std::span<const std::uint8_t> Payload) {
  if (Payload.empty()) return std::nullopt;
  return shapes::ReadRegionPayload(Payload);
}

TCairoRegion ShapeRegion(const std::vector<pictures::TRect>& Rects, std::int64_t DX,
                         std::int64_t DY, const pictures::TRect& Clip) {
  std::vector<cairo_rectangle_int_t> Parts;
  Parts.reserve(Rects.size());
  for (const pictures::TRect& Rect : Rects) {
    // Moving and cutting come before the narrowing to int: a span of 10 to 50 moved by -20 is -10
    // to 30, and a Clip of 0 to 100 leaves 0 to 30.
    const pictures::TRect Part = pictures::Intersect(Rect.Offset(DX, DY), Clip);
    // When every part is skipped, the region is empty, which shows nothing, unlike having no
    // shape.
    if (Part.Empty()) continue;
    Parts.push_back({static_cast<int>(Part.Left), static_cast<int>(Part.Top),
                     static_cast<int>(Part.Width()), static_cast<int>(Part.Height())});
  }
  // Building the region from the whole list at once sorts the bands once, whatever the count.
  return TCairoRegion(cairo_region_create_rectangles(Parts.data(), static_cast<int>(Parts.size())));
}

}  // namespace launcher::backends::gtk
