#pragma once

#include <string_view>

#include "canvas.h"

namespace launcher::demo {

// A small built-in bitmap font: capitals, digits and some punctuation, 5 x 7 cells drawn as
// blocks of Scale x Scale pixels, one empty column between letters. Small letters are drawn as
// capitals; a character the font lacks is a space.
class TPixelFont {
 public:
  static constexpr int GlyphWidth = 5;
  static constexpr int GlyphHeight = 7;

  // The width in pixels of Text at Scale.
  static int TextWidth(std::string_view Text, int Scale);
  // Draws Text with its top-left corner at (Left, Top).
  static void Draw(TCanvas& Canvas, int Left, int Top, std::string_view Text, int Scale,
                   const TPaint& Paint);
  // Draws Text centred on the column CentreX.
  static void DrawCentred(TCanvas& Canvas, int CentreX, int Top, std::string_view Text, int Scale,
                          const TPaint& Paint);
};

}  // namespace launcher::demo
