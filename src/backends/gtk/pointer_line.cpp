/*
 * Builds the inspector's text by joining the values passed in and keeps no state; the full line is
 * made from the same two halves that a narrow window shows apart, so a change to either half shows
 * in both forms.
 */
#include "backends/gtk/pointer_line.h"

namespace launcher::backends::gtk {

namespace {

std::string NameOrUnnamed(const std::string& Name) { return Name.empty() ? "(unnamed)" : Name; }

}  // namespace

std::string InspectorNames(const platform::TWindowInspection& Inspection) {
  // The window's part is added unconditionally, so the result is never empty.
  std::string Names = NameOrUnnamed(Inspection.WindowName);
  if (Inspection.OverGraphic) Names += "  " + NameOrUnnamed(Inspection.GraphicName);
  // The colour is written in decimal, so 0xFF00 reads 65280, and it follows even a hotspot without
  // a name.
  if (Inspection.OverHotSpot) {
    Names += "  hotspot " + NameOrUnnamed(Inspection.HotSpotName) + " " +
             std::to_string(Inspection.HotSpotColour);
  }
  return Names;
}

std::string InspectorCoordinates(const TPointerPlace& Pointer) {
  return "window " + std::to_string(Pointer.WindowX) + "," + std::to_string(Pointer.WindowY) +
         "  screen " + std::to_string(Pointer.ScreenX) + "," + std::to_string(Pointer.ScreenY);
}

std::string InspectorLine(const platform::TWindowInspection& Inspection,
                          const TPointerPlace& Pointer) {
  return InspectorNames(Inspection) + "  " + InspectorCoordinates(Pointer);
}

}  // namespace launcher::backends::gtk
