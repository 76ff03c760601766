/*
 * Stores painted pixels in a map of square tiles and copies them out again row by row. Paint
 * creates tiles on first use, while Pixel and Draw take a missing tile as black. Paint, Pixel and
 * Draw first clip to the canvas bounds, which keeps the tile indexes non-negative. Paint and
 * SetSize together keep the part of a tile beyond the canvas edge at zero.
 */
#include "backends/headless/painted_canvas.h"

#include <algorithm>
#include <cstring>

namespace launcher::backends::headless {

namespace {

using pictures::TPixel;
using pictures::TRect;

constexpr std::int64_t Side = TPaintedCanvas::TileSide;

// The tile index of a coordinate, rounding toward minus infinity (canvas coordinates are never
// negative, so plain division does).
std::int64_t TileOf(std::int64_t Coordinate) { return Coordinate / Side; }

std::size_t Offset(std::int64_t X, std::int64_t Y) {
  return static_cast<std::size_t>(Y * Side + X);
}

}  // namespace

void TPaintedCanvas::SetSize(std::int64_t Width, std::int64_t Height) {
  Width = std::max<std::int64_t>(Width, 0);
  Height = std::max<std::int64_t>(Height, 0);
  if (Width == FWidth && Height == FHeight) return;
  const bool Shrinks = Width < FWidth || Height < FHeight;
  FWidth = Width;
  FHeight = Height;
  // Growing needs no work: missing tiles read as black, and tile pixels past the old edge are
  // already zero.
  if (!Shrinks) return;
  // Going from 200 to 100 wide drops tile columns 2 and 3, which start at 128 and 192, and keeps
  // column 1 (64 to 127) but zeroes its pixels from 100 on.
  for (auto Tile = FTiles.begin(); Tile != FTiles.end();) {
    const auto [Column, Row] = Tile->first;
    const TRect Area = TRect::FromSize(Column * Side, Row * Side, Side, Side);
    const TRect Kept = pictures::Intersect(Area, Bounds());
    if (Kept.Empty()) {
      Tile = FTiles.erase(Tile);
      continue;
    }
    if (Kept == Area) {
      ++Tile;
      continue;
    }
    // Black out what now lies off the canvas, so that growing again shows nothing stale.
    for (std::int64_t Y = 0; Y < Side; ++Y) {
      for (std::int64_t X = 0; X < Side; ++X) {
        if (!Kept.Contains(Area.Left + X, Area.Top + Y)) Tile->second[Offset(X, Y)] = 0;
      }
    }
    ++Tile;
  }
}

void TPaintedCanvas::Paint(const platform::TPixelImage& Image, std::int64_t X, std::int64_t Y) {
  if (Image.Pixels == nullptr || Image.Width <= 0 || Image.Height <= 0) return;
  const TRect Area =
      pictures::Intersect(TRect::FromSize(X, Y, Image.Width, Image.Height), Bounds());
  if (Area.Empty()) return;
  // Right and Bottom are exclusive, hence the -1: an area ending at 64 stays in tile 0.
  for (std::int64_t Row = TileOf(Area.Top); Row <= TileOf(Area.Bottom - 1); ++Row) {
    for (std::int64_t Column = TileOf(Area.Left); Column <= TileOf(Area.Right - 1); ++Column) {
      const TRect TileArea = TRect::FromSize(Column * Side, Row * Side, Side, Side);
      const TRect Part = pictures::Intersect(TileArea, Area);
      TTile& Tile = FTiles[{Column, Row}];
      if (Tile.empty()) Tile.assign(static_cast<std::size_t>(Side * Side), 0);
      const std::size_t Count = static_cast<std::size_t>(Part.Width());
      for (std::int64_t PY = Part.Top; PY < Part.Bottom; ++PY) {
        // Image rows are Image.Width pixels apart. With X at -10 and Part.Left at 0 the copy
        // starts at image column 10.
        const TPixel* From = Image.Pixels + (PY - Y) * Image.Width + (Part.Left - X);
        std::memcpy(Tile.data() + Offset(Part.Left - TileArea.Left, PY - TileArea.Top), From,
                    Count * sizeof(TPixel));
      }
    }
  }
}

TPixel TPaintedCanvas::Pixel(std::int64_t X, std::int64_t Y) const {
  if (!Bounds().Contains(X, Y)) return pictures::BlackPixel;
  auto Tile = FTiles.find({TileOf(X), TileOf(Y)});
  if (Tile == FTiles.end()) return pictures::BlackPixel;
  // Column 70 is in tile 1 at local column 6.
  return Tile->second[Offset(X - TileOf(X) * Side, Y - TileOf(Y) * Side)];
}

void TPaintedCanvas::Draw(pictures::TBitmap& Target, const TRect& Area, std::int64_t DX,
                          std::int64_t DY) const {
  // Target's bounds are shifted back into canvas coordinates, so the copy stays inside both: with
  // DX 20 and a Target spanning columns 0 to 99, only canvas columns up to 79 can land in it.
  const TRect Source =
      pictures::Intersect(pictures::Intersect(Area, Bounds()), Target.Bounds().Offset(-DX, -DY));
  if (Source.Empty()) return;
  for (std::int64_t Row = TileOf(Source.Top); Row <= TileOf(Source.Bottom - 1); ++Row) {
    for (std::int64_t Column = TileOf(Source.Left); Column <= TileOf(Source.Right - 1); ++Column) {
      const TRect TileArea = TRect::FromSize(Column * Side, Row * Side, Side, Side);
      const TRect Part = pictures::Intersect(TileArea, Source);
      auto Tile = FTiles.find({Column, Row});
      // Target may already hold other pixels, so an unpainted tile has to be drawn as black, not
      // skipped.
      if (Tile == FTiles.end()) {
        Target.Fill(Part.Offset(DX, DY), pictures::BlackPixel);
        continue;
      }
      const std::size_t Count = static_cast<std::size_t>(Part.Width());
      for (std::int64_t PY = Part.Top; PY < Part.Bottom; ++PY) {
        std::memcpy(Target.Row(PY + DY) + Part.Left + DX,
                    Tile->second.data() + Offset(Part.Left - TileArea.Left, PY - TileArea.Top),
                    Count * sizeof(TPixel));
      }
    }
  }
}

}  // namespace launcher::backends::headless
