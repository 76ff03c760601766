#include "backends/gtk/x11_shape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

namespace launcher::backends::gtk {

namespace {

// Well below the 65,535 four-byte words of an X request without the big-requests extension.
constexpr int RectanglesPerRequest = 4096;

}  // namespace

bool CanShapeInParts(GdkWindow* Window, const cairo_region_t* Region) {
  return Window != nullptr && GDK_IS_X11_WINDOW(Window) &&
         cairo_region_num_rectangles(Region) > RectanglesPerRequest;
}

void ShapeInParts(GdkWindow* Window, const cairo_region_t* Region) {
  Display* XDisplay = GDK_WINDOW_XDISPLAY(Window);
  const XID XWindow = GDK_WINDOW_XID(Window);
  const int Count = cairo_region_num_rectangles(Region);
  std::vector<XRectangle> Part;
  Part.reserve(RectanglesPerRequest);
  for (int First = 0; First < Count; First += RectanglesPerRequest) {
    Part.clear();
    for (int Index = First; Index < std::min(Count, First + RectanglesPerRequest); ++Index) {
      cairo_rectangle_int_t Rect;
      cairo_region_get_rectangle(Region, Index, &Rect);
      // The window's shape lies within its display window, whose size X keeps in 16 bits.
      Part.push_back(XRectangle{static_cast<short>(Rect.x), static_cast<short>(Rect.y),
                                static_cast<unsigned short>(Rect.width),
                                static_cast<unsigned short>(Rect.height)});
    }
    const int Operation = First == 0 ? ShapeSet : ShapeUnion;
    for (const int Kind : {ShapeBounding, ShapeInput}) {
      XShapeCombineRectangles(XDisplay, XWindow, Kind, 0, 0, Part.data(),
                              static_cast<int>(Part.size()), Operation, YXBanded);
    }
  }
}

}  // namespace launcher::backends::gtk
