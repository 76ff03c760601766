#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixel_image.h"

namespace launcher::platform {

// A rectangle in window coordinates; 64-bit, as a graphic's place with its scroll offset may
// lie past the 32-bit range.
struct TWindowRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;

  friend bool operator==(const TWindowRect&, const TWindowRect&) = default;
};

// One graphic that a window shows, as an inspector draws it over the window.
struct TInspectedGraphic {
  std::string Name;
  // The part of the graphic's rectangle that shows: its parents and the window clip it.
  TWindowRect Outline;
  // The hotspot map of the frame it shows, and the rectangle the map covers (stretched over
  // it); only its part within Outline is the graphic's. Pixels is null when there is none.
  TPixelImage HotSpotMap;
  TWindowRect HotSpotPlace;
};

// What a window is made of, and what lies under one point of it, for an author who wants to
// see the menu's parts. The map pixels belong to the core: they are valid until the core runs
// again.
struct TWindowInspection {
  std::string WindowName;
  // Every graphic that shows, back to front.
  std::vector<TInspectedGraphic> Graphics;
  // Under the point: the graphic a pointer move there names, and the hotspot colour of its
  // map there, as a script writes colours (0x00BBGGRR), with the name of the hotspot object of
  // that colour; no name where the colour is nobody's.
  bool OverGraphic = false;
  std::string GraphicName;
  bool OverHotSpot = false;
  std::uint32_t HotSpotColour = 0;
  std::string HotSpotName;
};

}  // namespace launcher::platform
