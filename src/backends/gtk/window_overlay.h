#pragma once

#include <cairo.h>

#include <optional>

#include "backends/gtk/overlay_look.h"
#include "backends/gtk/pointer_line.h"
#include "pictures/geometry.h"
#include "platform/window_contents.h"

namespace launcher::backends::gtk {

// Draws the inspector over a window's pixels: the hotspot maps half transparent over their
// graphics, a 1-pixel outline round each graphic, and, when the pointer is over the window, the
// line of what lies under it in a box that stays inside Area. Context draws in window
// coordinates; Area is the part of the window that the display shows.
void DrawInspectorOverlay(cairo_t* Context, const platform::TWindowInspection& Inspection,
                          const pictures::TRect& Area, const std::optional<TPointerPlace>& Pointer);

}  // namespace launcher::backends::gtk
