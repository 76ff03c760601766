#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/geometry.h"
#include "pictures/pixel_budget.h"
#include "platform/window.h"

namespace launcher::backends::headless {

// What has been painted on a window: a canvas of the window's size in window coordinates,
// black where nothing was painted. It is kept in square tiles that exist only where something
// was painted, so a huge window costs what its painted pixels cost.
class TPaintedCanvas {
 public:
  // The canvas size; pixels outside a new, smaller size are lost.
  void SetSize(std::int64_t Width, std::int64_t Height);
  // Copies the part of Image that lies on the canvas, its top-left corner at (X, Y).
  void Paint(const platform::TPixelImage& Image, std::int64_t X, std::int64_t Y);
  // The pixel at (X, Y); black where nothing was painted or off the canvas.
  pictures::TPixel Pixel(std::int64_t X, std::int64_t Y) const;
  // Copies Area (canvas coordinates, clipped to the canvas) into Target, shifted by
  // (DX, DY); what Target cannot hold is left out.
  void Draw(pictures::TBitmap& Target, const pictures::TRect& Area, std::int64_t DX,
            std::int64_t DY) const;
  // Tiles held, for tests of the memory a canvas takes.
  std::size_t TileCount() const { return FTiles.size(); }

  static constexpr std::int64_t TileSide = 64;

 private:
  using TTileKey = std::pair<std::int64_t, std::int64_t>;  // tile column, tile row
  using TTile =
      std::vector<pictures::TPixel,
                  pictures::TBudgetedAllocator<pictures::TPixel>>;  // TileSide x TileSide, row by
                                                                    // row

  pictures::TRect Bounds() const { return pictures::TRect{0, 0, FWidth, FHeight}; }

  std::int64_t FWidth = 0;
  std::int64_t FHeight = 0;
  std::map<TTileKey, TTile> FTiles;
};

}  // namespace launcher::backends::headless
