#pragma once

#include <cstdint>

namespace launcher::backends::gtk {

// How the inspector looks. Colours are 0x00RRGGBB: the graphics' outlines, and the line's box,
// its border and its text.
inline constexpr std::uint32_t InspectorOutlineColour = 0xFF00FF;
inline constexpr std::uint32_t InspectorBoxColour = 0xFFFFE0;
inline constexpr std::uint32_t InspectorBoxBorderColour = 0x000000;
inline constexpr std::uint32_t InspectorTextColour = 0x000000;
// How far right of and below the pointer the line's box goes, where it fits.
inline constexpr int InspectorBoxOffsetX = 14;
inline constexpr int InspectorBoxOffsetY = 18;

}  // namespace launcher::backends::gtk
