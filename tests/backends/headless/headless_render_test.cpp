// What the virtual screen shows: painted pixels kept per window, windows in z-order, each
// clipped to the screen, its bounds and its shape.

#include <gtest/gtest.h>

#include "backends/headless/painted_canvas.h"
#include "headless_fixture.h"
#include "shapes/region_payload.h"

namespace launcher::backends::headless::testing {
namespace {

using pictures::TPixel;
using pictures::TRect;

constexpr TPixel R = 0xFF0000;
constexpr TPixel G = 0x00FF00;
constexpr TPixel B = 0x0000FF;
constexpr TPixel W = 0xFFFFFF;
constexpr TPixel K = 0x000000;

// A solid image of one colour.
struct TSolid {
  std::vector<std::uint32_t> Pixels;
  platform::TPixelImage Image;
  TSolid(std::int32_t Width, std::int32_t Height, TPixel Colour)
      : Pixels(static_cast<std::size_t>(Width * Height), Colour),
        Image{Pixels.data(), Width, Height} {}
};

std::vector<std::vector<TPixel>> Rows(const pictures::TBitmap& Bitmap) {
  std::vector<std::vector<TPixel>> Result;
  for (std::int64_t Y = 0; Y < Bitmap.Height(); ++Y) {
    Result.emplace_back(Bitmap.Row(Y), Bitmap.Row(Y) + Bitmap.Width());
  }
  return Result;
}

class HeadlessRender : public HeadlessScreen {
 protected:
  HeadlessRender() : HeadlessScreen({}, 1000, 8, 6) {}
};

TEST_F(HeadlessRender, WindowsShowTheirPaintedPixelsInZOrderClippedToTheirShapes) {
  auto Back = Window("Back", -2, 0, 10, 6);  // partly off the screen
  Back->Paint(TSolid(10, 6, R).Image, 0, 0);
  Back->Paint(TSolid(1, 2, W).Image, 1, 0);  // off the screen
  Back->Paint(TSolid(2, 1, W).Image, 2, 5);  // overwrites the bottom row at screen x 0 and 1

  auto Shaped = Window("Shaped", 2, 1, 4, 4);
  Shaped->Paint(TSolid(4, 4, G).Image, 0, 0);
  Shaped->SetRegion(shapes::MakeRegionPayload({{1, 1, 3, 2}, {0, 3, 1, 9}}));

  auto Hidden = Window("Hidden", 0, 0, 8, 6, false);
  Hidden->Paint(TSolid(8, 6, B).Image, 0, 0);

  auto Corner = Window("Corner", 6, 4, 3, 3);    // never painted: black
  Corner->Paint(TSolid(5, 5, B).Image, -4, -4);  // only its top-left pixel lands on it

  EXPECT_EQ(Rows(FDesktop.RenderScreen()), (std::vector<std::vector<TPixel>>{
                                               {R, R, R, R, R, R, R, R},
                                               {R, R, R, R, R, R, R, R},
                                               {R, R, R, G, G, R, R, R},
                                               {R, R, R, R, R, R, R, R},
                                               {R, R, G, R, R, R, B, K},
                                               {W, W, R, R, R, R, K, K},
                                           }));

  // Raising the back window covers the others; hiding it shows them again.
  Back->BringToFront();
  EXPECT_EQ(FDesktop.RenderScreen().Pixel(3, 2), R);
  Back->Hide();
  const pictures::TBitmap Screen = FDesktop.RenderScreen();
  EXPECT_EQ(Screen.Pixel(3, 2), G);
  EXPECT_EQ(Screen.Pixel(2, 1), K);
  EXPECT_EQ(Screen.Pixel(6, 4), B);
}

TEST(PaintedCanvas, KeepsOnlyWhatWasPaintedOnTheCanvasAndLosesWhatAShrinkCutsOff) {
  TPaintedCanvas Canvas;
  Canvas.SetSize(1'000'000, 1'000'000);
  const TSolid Dot(10, 10, G);
  Canvas.Paint(Dot.Image, 999'995, 999'995);  // half of it off the canvas
  Canvas.Paint(Dot.Image, 3, 3);
  EXPECT_EQ(Canvas.TileCount(), 2U);
  EXPECT_EQ(Canvas.Pixel(999'999, 999'999), G);
  EXPECT_EQ(Canvas.Pixel(999'994, 999'999), K);
  EXPECT_EQ(Canvas.Pixel(12, 12), G);
  EXPECT_EQ(Canvas.Pixel(13, 12), K);

  // Pixels across a tile border, then a shrink through them and a growth again.
  Canvas.Paint(TSolid(4, 1, W).Image, TPaintedCanvas::TileSide - 2, 0);
  Canvas.SetSize(TPaintedCanvas::TileSide - 1, 1'000'000);
  EXPECT_EQ(Canvas.TileCount(), 1U);
  Canvas.SetSize(1'000'000, 1'000'000);
  EXPECT_EQ(Canvas.Pixel(TPaintedCanvas::TileSide - 2, 0), W);
  EXPECT_EQ(Canvas.Pixel(TPaintedCanvas::TileSide - 1, 0), K);
  EXPECT_EQ(Canvas.Pixel(TPaintedCanvas::TileSide, 0), K);
  EXPECT_EQ(Canvas.Pixel(999'999, 999'999), K);

  pictures::TBitmap Target(4, 4, R);
  Canvas.Draw(Target, TRect{10, 10, 20, 20}, -10, -10);
  EXPECT_EQ(Target.Pixel(2, 2), G);
  EXPECT_EQ(Target.Pixel(3, 3), K);
}

}  // namespace
}  // namespace launcher::backends::headless::testing
