/*
 * Checks copying, filling and inverting of pixels on bitmaps small enough to write out the
 * expected result by hand. Destinations mostly start at 0x333333, which makes untouched pixels
 * recognisable. The compact mask form is first checked for its run layout, then compared with the
 * bitmap mask, whose own results are checked against literal values.
 */
#include "pictures/raster.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/bitmap.h"

namespace launcher::pictures {
namespace {

// A row of pixels as a bitmap one pixel high.
TBitmap Row(const std::vector<TPixel>& Pixels) {
  TBitmap Result(static_cast<std::int64_t>(Pixels.size()), 1);
  for (std::size_t X = 0; X < Pixels.size(); ++X)
    Result.SetPixel(static_cast<std::int64_t>(X), 0, Pixels[X]);
  return Result;
}

// Copies the pixels into a vector, so that a whole bitmap compares with a literal list and gtest
// can print both on failure.
std::vector<TPixel> PixelsOf(const TBitmap& Bitmap) {
  return {Bitmap.Pixels().begin(), Bitmap.Pixels().end()};
}

// The scaled results match a source column of (X - To.Left) * source width / destination width,
// rounded down. Doubling two pixels to four gives columns 0, 0, 1, 1; in the huge case pixel 0
// gives 1000000000 * 2 / 2000000000 = 1. Per byte, And gives 33 & 0F = 03 and Or gives 33 | 0F =
// 3F. Source pixels past the bitmap's edge are written as black, not skipped.
TEST(Raster, OperationsCombineBitwiseScaleByTheNearestPixelAndClip) {
  const TBitmap Source = Row({0x0F0F0F, 0xF0F0F0});
  const TRect Whole{0, 0, 2, 1};
  const TRect NoClip{-1000, -1000, 1000, 1000};
  const struct {
    const char* Name;
    TRect To;
    TRect From;
    TRasterOp Op;
    TRect Clip;
    std::vector<TPixel> Expected;  // over a start of 0x333333 in every pixel
  } Cases[] = {
      {"copy",
       {1, 0, 3, 1},
       Whole,
       TRasterOp::Copy,
       NoClip,
       {0x333333, 0x0F0F0F, 0xF0F0F0, 0x333333}},
      {"and",
       {0, 0, 2, 1},
       Whole,
       TRasterOp::And,
       NoClip,
       {0x030303, 0x303030, 0x333333, 0x333333}},
      {"or", {0, 0, 2, 1}, Whole, TRasterOp::Or, NoClip, {0x3F3F3F, 0xF3F3F3, 0x333333, 0x333333}},
      {"doubled",
       {0, 0, 4, 1},
       Whole,
       TRasterOp::Copy,
       NoClip,
       {0x0F0F0F, 0x0F0F0F, 0xF0F0F0, 0xF0F0F0}},
      {"halved",
       {0, 0, 1, 1},
       Whole,
       TRasterOp::Copy,
       NoClip,
       {0x0F0F0F, 0x333333, 0x333333, 0x333333}},
      {"clipped",
       {0, 0, 4, 1},
       Whole,
       TRasterOp::Copy,
       {1, 0, 3, 1},
       {0x333333, 0x0F0F0F, 0xF0F0F0, 0x333333}},
      {"source beyond its bitmap reads black",
       {0, 0, 4, 1},
       {0, 0, 4, 1},
       TRasterOp::Copy,
       NoClip,
       {0x0F0F0F, 0xF0F0F0, 0x000000, 0x000000}},
      // A destination two billion pixels wide costs only its four visible pixels; they show
      // the source pixel at half way.
      {"huge",
       {-1000000000, 0, 1000000000, 1},
       Whole,
       TRasterOp::Copy,
       NoClip,
       {0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0}},
  };
  for (const auto& Case : Cases) {
    // Each case gets a fresh destination, so no result depends on the cases before it.
    TBitmap Destination(4, 1, 0x333333);
    CopyRect(Destination, Case.To, Source, Case.From, Case.Op, Case.Clip);
    EXPECT_EQ(PixelsOf(Destination), Case.Expected) << Case.Name;
  }
}

TEST(Raster, KeyedMaskedAndInvertedCopies) {
  TBitmap Keyed(3, 1, 0x333333);
  // Pixels equal to the key colour leave the destination as it was.
  CopyKeyed(Keyed, Keyed.Bounds(), Row({0xFF00FF, 0x123456, 0xFF00FF}), TRect{0, 0, 3, 1}, 0xFF00FF,
            Keyed.Bounds());
  EXPECT_EQ(PixelsOf(Keyed), (std::vector<TPixel>{0x333333, 0x123456, 0x333333}));

  TBitmap Masked(3, 1, 0x333333);
  // The mask selects bit by bit, not pixel by pixel: set bits take the source, clear bits keep the
  // destination. The grey mask 0x808080 takes only the top bit of each channel, giving 0xB3B3B3.
  CopyMasked(Masked, Masked.Bounds(), Row({0xC0FFEE, 0xC0FFEE, 0xC0FFEE}), TRect{0, 0, 3, 1},
             Row({0xFFFFFF, 0x000000, 0x808080}), TRect{0, 0, 3, 1}, Masked.Bounds());
  EXPECT_EQ(PixelsOf(Masked), (std::vector<TPixel>{0xC0FFEE, 0x333333,
                                                   (0x333333 & 0x7F7F7F) | (0xC0FFEE & 0x808080)}));

  TBitmap Inverted = Row({0x000000, 0x123456});
  // The rectangle reaches past the two-pixel bitmap and is clipped to it; only the pixel at 1 is
  // inverted.
  InvertRect(Inverted, TRect{1, 0, 5, 1});
  EXPECT_EQ(PixelsOf(Inverted), (std::vector<TPixel>{0x000000, 0xEDCBA9}));  // top byte stays 0
}

// Fills run as one span over whole rows, as memset for black and as aligned four-pixel stores
// otherwise, with a single-pixel head and tail: every start and width around those edges.
TEST(Raster, FillSetsExactlyTheRectangle) {
  // The rectangles include the whole bitmap, a single column, an empty one, and two that stick out
  // past the sides or the bottom.
  for (const TPixel Value : {BlackPixel, WhitePixel, TPixel{0x123456}})
    for (const TRect Rect : {TRect{0, 0, 13, 3}, TRect{-5, 1, 40, 2}, TRect{1, 0, 2, 3},
                             TRect{3, 0, 12, 3}, TRect{2, 2, 11, 9}, TRect{5, 1, 5, 2}}) {
      TBitmap Bitmap(13, 3, 0x333333);
      Bitmap.Fill(Rect, Value);
      // Every pixel is checked, not just the filled ones, so that a write outside the clipped
      // rectangle is caught too.
      for (std::int64_t Y = 0; Y < 3; ++Y)
        for (std::int64_t X = 0; X < 13; ++X)
          ASSERT_EQ(Bitmap.Pixel(X, Y),
                    Intersect(Rect, Bitmap.Bounds()).Contains(X, Y) ? Value : TPixel{0x333333})
              << Rect.Left << "," << Rect.Top << "," << Rect.Right << "," << Rect.Bottom << " at "
              << X << "," << Y;
    }
}

TEST(Raster, BlackAndWhiteMasksAloneHaveACompactForm) {
  EXPECT_FALSE(TMaskRuns::Of(Row({0xFFFFFF, 0x808080})).has_value());
  // One bit short of white is enough to rule out the compact form.
  EXPECT_FALSE(TMaskRuns::Of(Row({0xFEFFFF})).has_value());
  const std::optional<TMaskRuns> Runs =
      TMaskRuns::Of(Row({0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}));
  ASSERT_TRUE(Runs.has_value());
  // A row is a flat list of start and end columns, the end exclusive: white at 0 gives 0, 1 and
  // white at 2 and 3 gives 2, 4.
  EXPECT_EQ(std::vector<std::int32_t>(Runs->Row(0).begin(), Runs->Row(0).end()),
            (std::vector<std::int32_t>{0, 1, 2, 4}));
}

// Through its runs, a black-and-white mask gives the pixels of the same mask as a bitmap, placed
// anywhere, clipped anywhere and over a scaled source.
TEST(Raster, CompactMaskCopiesAsTheBitmapMask) {
  TBitmap Mask(7, 5, BlackPixel), Source(7, 5), Half(4, 3);
  for (std::int64_t Y = 0; Y < 5; ++Y)
    for (std::int64_t X = 0; X < 7; ++X) {
      // Black falls where X and Y leave the same remainder by 4, so runs shift from row to row;
      // row 0 has 1 to 4 and 5 to 7.
      if ((X * 3 + Y * 5) % 4 != 0) Mask.SetPixel(X, Y, WhitePixel);
      Source.SetPixel(X, Y, static_cast<TPixel>(0x010203 * (X + 7 * Y + 1)));
      // Several X and Y share one pixel of Half and the last write wins; all of its 4 x 3 pixels
      // get a value.
      Half.SetPixel(X / 2, Y / 2, static_cast<TPixel>(0x0A0B0C * (X + Y + 1)));
    }
  // Dereferencing without a check relies on the mask holding nothing but black and white.
  const TMaskRuns Runs = *TMaskRuns::Of(Mask);
  // Half is stretched from 4 x 3 to 7 x 5, while the mask stays unscaled. The placements lie
  // inside the 9 x 7 destination, over its top left corner and over its bottom right one; the last
  // misses the smaller clip entirely, so nothing may be drawn.
  for (const TBitmap* From : {&Source, &Half})
    for (const TRect To : {TRect{0, 0, 7, 5}, TRect{-3, -2, 4, 3}, TRect{6, 4, 13, 9}})
      for (const TRect Clip : {TRect{0, 0, 9, 7}, TRect{1, 1, 5, 4}}) {
        TBitmap Expected(9, 7, 0x333333), Actual(9, 7, 0x333333);
        CopyMasked(Expected, To, *From, From->Bounds(), Mask, Mask.Bounds(), Clip);
        CopyMasked(Actual, To, *From, From->Bounds(), Runs, Clip);
        EXPECT_EQ(PixelsOf(Actual), PixelsOf(Expected)) << To.Left << "," << To.Top;
      }
}

}  // namespace
}  // namespace launcher::pictures
