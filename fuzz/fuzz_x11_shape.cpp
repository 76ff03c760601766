// A window's shape on its way to X: the rectangles of a region (given directly or by a hostile
// region payload, coordinates far beyond 16 bits) are moved into the window, cut to its area
// and turned into the X rectangles of a shape request. Those must cover exactly the shape cut
// to the range X keeps, each within 16 bits, in the YX-banded order the request claims.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "backends/gtk/region_shape.h"
#include "backends/gtk/x11_rectangles.h"

namespace {

using namespace launcher;
using backends::gtk::TCairoRegion;
using backends::gtk::TX11Rectangle;
using pictures::TRect;

// Little-endian 32-bit values read off the front of the input, 0 past its end.
class TReader {
 public:
  explicit TReader(std::span<const std::uint8_t> Data) : FData(Data) {}
  std::int32_t Next() {
    std::uint32_t Value = 0;
    for (int I = 0; I < 4; ++I, ++FAt) {
      if (FAt < FData.size()) Value |= std::uint32_t{FData[FAt]} << (8 * I);
    }
    return static_cast<std::int32_t>(Value);
  }
  std::span<const std::uint8_t> Rest() const {
    return FAt < FData.size() ? FData.subspan(FAt) : std::span<const std::uint8_t>();
  }

 private:
  std::span<const std::uint8_t> FData;
  std::size_t FAt = 0;
};

// Rectangles of four 32-bit values each: left, top, right, bottom.
std::vector<TRect> RectsOf(std::span<const std::uint8_t> Data) {
  std::vector<TRect> Rects;
  TReader Reader(Data);
  for (std::size_t I = 0; I + 16 <= Data.size(); I += 16) {
    const std::int32_t Left = Reader.Next();
    const std::int32_t Top = Reader.Next();
    const std::int32_t Right = Reader.Next();
    const std::int32_t Bottom = Reader.Next();
    Rects.push_back(TRect{Left, Top, Right, Bottom});
  }
  return Rects;
}

// The window's area as the window gives it: within cairo's reach, its corners and its size
// fitting in an int.
TRect ClipOf(TReader& Reader) {
  constexpr std::int64_t Most = std::numeric_limits<int>::max();
  TRect Clip{Reader.Next(), Reader.Next(), Reader.Next(), Reader.Next()};
  if (Clip.Right - Clip.Left > Most) Clip.Right = Clip.Left + Most;
  if (Clip.Bottom - Clip.Top > Most) Clip.Bottom = Clip.Top + Most;
  return Clip;
}

// The parts of Rects that the window and X keep, one rectangle at a time.
TCairoRegion ExpectedRegion(const std::vector<TRect>& Rects, std::int64_t DX, std::int64_t DY,
                            const TRect& Clip) {
  TCairoRegion Region(cairo_region_create());
  const TRect Kept = pictures::Intersect(Clip, backends::gtk::X11ShapeRange);
  for (const TRect& Rect : Rects) {
    const TRect Part = pictures::Intersect(Rect.Offset(DX, DY), Kept);
    if (Part.Empty()) continue;
    const cairo_rectangle_int_t Cairo{static_cast<int>(Part.Left), static_cast<int>(Part.Top),
                                      static_cast<int>(Part.Width()),
                                      static_cast<int>(Part.Height())};
    cairo_region_union_rectangle(Region.get(), &Cairo);
  }
  return Region;
}

// Each rectangle within 16 bits and not empty; bands top to bottom, the rectangles of a band
// left to right without overlap.
bool FitsTheRequest(const std::vector<TX11Rectangle>& Rectangles) {
  const TRect Range = backends::gtk::X11ShapeRange;
  for (std::size_t I = 0; I < Rectangles.size(); ++I) {
    const TX11Rectangle& R = Rectangles[I];
    if (R.Width == 0 || R.Height == 0 || R.X + R.Width > Range.Right ||
        R.Y + R.Height > Range.Bottom) {
      return false;
    }
    if (I == 0) continue;
    const TX11Rectangle& P = Rectangles[I - 1];
    const bool SameBand = R.Y == P.Y && R.Height == P.Height;
    if (SameBand ? R.X < P.X + P.Width : R.Y < P.Y + P.Height) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TReader Reader(std::span<const std::uint8_t>(Data, Size));
  // The first value picks the form of the rectangles: a region payload when odd.
  const bool FromPayload = (Reader.Next() & 1) != 0;
  const std::int64_t DX = Reader.Next();
  const std::int64_t DY = Reader.Next();
  const TRect Clip = ClipOf(Reader);
  std::vector<TRect> Rects;
  if (FromPayload) {
    auto Shape = backends::gtk::ShapeOfPayload(Reader.Rest());
    if (!Shape) return 0;  // no shape: the window keeps its whole rectangle
    Rects = std::move(*Shape);
  } else {
    Rects = RectsOf(Reader.Rest());
  }

  const TCairoRegion Region = backends::gtk::ShapeRegion(Rects, DX, DY, Clip);
  const std::vector<TX11Rectangle> Rectangles = backends::gtk::X11ShapeRectangles(Region.get());
  if (!FitsTheRequest(Rectangles)) std::abort();

  TCairoRegion Sent(cairo_region_create());
  for (const TX11Rectangle& R : Rectangles) {
    const cairo_rectangle_int_t Cairo{R.X, R.Y, R.Width, R.Height};
    cairo_region_union_rectangle(Sent.get(), &Cairo);
  }
  if (!cairo_region_equal(Sent.get(), ExpectedRegion(Rects, DX, DY, Clip).get())) std::abort();
  return 0;
}
