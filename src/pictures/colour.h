#pragma once

#include <cstdint>

namespace launcher::pictures {

// A stored pixel: 0x00RRGGBB in native order (bytes B, G, R, 0), what a 32-bit Windows DIB and
// a cairo RGB24 surface hold. The top byte is always 0.
using TPixel = std::uint32_t;

// A colour as scripts and the system's data give it: 0x00BBGGRR.
using TColour = std::uint32_t;

// "No colour": no fill, no background.
inline constexpr TColour clNone = 0x1FFFFFFF;
inline constexpr TColour clBlack = 0x000000;
inline constexpr TColour clWhite = 0xFFFFFF;

inline constexpr TPixel BlackPixel = 0x000000;
inline constexpr TPixel WhitePixel = 0xFFFFFF;

// Swaps the red and blue bytes and drops the top byte; the same swap works both ways.
inline constexpr TPixel ColourToPixel(TColour Colour) {
  return ((Colour & 0xFF) << 16) | (Colour & 0xFF00) | ((Colour >> 16) & 0xFF);
}
inline constexpr TColour PixelToColour(TPixel Pixel) { return ColourToPixel(Pixel); }

}  // namespace launcher::pictures
