/*
 * Converts a cairo region to 16-bit X rectangles, cutting each one to the range first.
 */
#include "backends/gtk/x11_rectangles.h"

namespace launcher::backends::gtk {

std::vector<TX11Rectangle> X11ShapeRectangles(const cairo_region_t* Region) {
  const int Count = cairo_region_num_rectangles(Region);
  std::vector<TX11Rectangle> Rectangles;
  // Cutting can drop a rectangle but never splits one, so Count is enough.
  Rectangles.reserve(static_cast<std::size_t>(Count));
  for (int Index = 0; Index < Count; ++Index) {
    cairo_rectangle_int_t Rect;
    cairo_region_get_rectangle(Region, Index, &Rect);
    const pictures::TRect Part = pictures::Intersect(
        pictures::TRect::FromSize(Rect.x, Rect.y, Rect.width, Rect.height), X11ShapeRange);
    // A rectangle at x 32760 and 100 wide keeps a width of 7; one starting at 32767 is left out.
    if (Part.Empty()) continue;
    // Within the range every corner fits a short and every side an unsigned short.
    Rectangles.push_back(TX11Rectangle{
        static_cast<std::int16_t>(Part.Left), static_cast<std::int16_t>(Part.Top),
        static_cast<std::uint16_t>(Part.Width()), static_cast<std::uint16_t>(Part.Height())});
  }
  return Rectangles;
}

}  // namespace launcher::backends::gtk
