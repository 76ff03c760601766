#pragma once

#include <gdk/gdk.h>

namespace launcher::backends::gtk {

// The toolkit sends a window's shape as one X request, which the server refuses (or worse)
// beyond about 32,000 rectangles; a dithered mask easily has more. Such a shape goes to the
// server in parts: the first sets it, the others add to it.

// True when Region is too large for one request and Window is a window of an X11 display.
bool CanShapeInParts(GdkWindow* Window, const cairo_region_t* Region);

// Makes Region the window's visible and input shape, in parts. The toolkit's own shapes of the
// window must be cleared first, or it puts them back.
void ShapeInParts(GdkWindow* Window, const cairo_region_t* Region);

}  // namespace launcher::backends::gtk
