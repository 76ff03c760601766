#pragma once

#include <cstdint>
#include <string>

#include "platform/window_contents.h"

namespace launcher::backends::gtk {

// Where the pointer is, in the window's coordinates and on the screen.
struct TPointerPlace {
  std::int32_t WindowX = 0;
  std::int32_t WindowY = 0;
  std::int64_t ScreenX = 0;
  std::int64_t ScreenY = 0;
};

// The inspector's line under the pointer, in the script's own text: the window's name, the
// graphic's, the hotspot's with its colour as a script writes it, and the pointer's window and
// screen coordinates, each labelled:
//   MENU  BACK  hotspot TITLEBAND 65280  window 120,14  screen 312,198
// A part with nothing under the pointer is left out; a graphic or hotspot colour without a
// name shows "(unnamed)".
std::string InspectorLine(const platform::TWindowInspection& Inspection,
                          const TPointerPlace& Pointer);
// The line's two halves, for a window too narrow for it: the names, and the coordinates.
std::string InspectorNames(const platform::TWindowInspection& Inspection);
std::string InspectorCoordinates(const TPointerPlace& Pointer);

}  // namespace launcher::backends::gtk
