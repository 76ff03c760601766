#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "pictures/geometry.h"

namespace launcher::backends::gtk {

// What a shape request can hold: the server keeps a region's corners in signed 16 bits, so a
// shape reaches from -32768 up to (not including) 32767 on each axis.
inline constexpr pictures::TRect X11ShapeRange{-32768, -32768, 32767, 32767};

// A rectangle as X takes it (XRectangle's fields; Xlib's header stays out of here, its macros
// clash with other code).
struct TX11Rectangle {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
};

// The rectangles of Region cut to X11ShapeRange, as the rectangles of a shape request, in the
// region's own order: cutting keeps its bands, so the list stays YX-banded. Parts beyond the
// range are left out rather than wrapped into it.
std::vector<TX11Rectangle> X11ShapeRectangles(const cairo_region_t* Region);

}  // namespace launcher::backends::gtk
