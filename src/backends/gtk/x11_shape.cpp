#include "backends/gtk/x11_shape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include "backends/gtk/x11_rectangles.h"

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
  std::vector<XRectangle> Rectangles;
  for (const TX11Rectangle& Rect : X11ShapeRectangles(Region)) {
    Rectangles.push_back(XRectangle{Rect.X, Rect.Y, Rect.Width, Rect.Height});
  }
  const auto Count = static_cast<int>(Rectangles.size());
  // The first request is sent even with no rectangle left: an empty shape shows nothing.
  for (int First = 0; First == 0 || First < Count; First += RectanglesPerRequest) {
    const int PartSize = std::min(Count - First, RectanglesPerRequest);
    const int Operation = First == 0 ? ShapeSet : ShapeUnion;
    for (const int Kind : {ShapeBounding, ShapeInput}) {
      XShapeCombineRectangles(XDisplay, XWindow, Kind, 0, 0, Rectangles.data() + First, PartSize,
                              Operation, YXBanded);
    }
  }
}

}  // namespace launcher::backends::gtk
