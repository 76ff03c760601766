// The RGNDATA payload: reading it as Windows would accept it, writing it, and turning a mask
// into banded rectangles.

#include "shapes/region_payload.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/colour.h"

namespace launcher::shapes {
namespace {

using pictures::TBitmap;
using pictures::TRect;
using TBytes = std::vector<std::uint8_t>;
using TRects = std::vector<TRect>;

void PutU32(TBytes& Bytes, std::uint32_t Value) {
  for (int Shift = 0; Shift < 32; Shift += 8)
    Bytes.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

std::uint32_t U32At(const TBytes& Bytes, std::size_t Offset) {
  std::uint32_t Value = 0;
  for (std::size_t I = 0; I < 4; ++I) Value |= std::uint32_t{Bytes.at(Offset + I)} << (8 * I);
  return Value;
}

// A payload written field by field: a header and the given 32-bit rectangle values.
TBytes Payload(std::uint32_t DwSize, std::uint32_t Type, std::uint32_t Count,
               const std::vector<std::int32_t>& RectValues) {
  TBytes Bytes;
  PutU32(Bytes, DwSize);
  PutU32(Bytes, Type);
  PutU32(Bytes, Count);
  PutU32(Bytes, 0);                                       // nRgnSize: only a hint
  for (int I = 0; I < 4; ++I) PutU32(Bytes, 0xDEADBEEF);  // rcBound: only a hint
  for (const std::int32_t Value : RectValues) PutU32(Bytes, static_cast<std::uint32_t>(Value));
  return Bytes;
}

TEST(RegionPayload, WritesTheHeaderAndTheRectangles) {
  const TRects Rects{{10, 0, 20, 5}, {-3, 5, 4, 9}};
  const TBytes Bytes = MakeRegionPayload(Rects);
  ASSERT_EQ(Bytes.size(), 32u + 2 * 16);
  EXPECT_EQ(U32At(Bytes, 0), 32u);
  EXPECT_EQ(U32At(Bytes, 4), 1u);
  EXPECT_EQ(U32At(Bytes, 8), 2u);
  EXPECT_EQ(U32At(Bytes, 12), 32u);
  // The bounding box, then the rectangles.
  const std::vector<std::int32_t> Values{-3, 0, 20, 9, 10, 0, 20, 5, -3, 5, 4, 9};
  for (std::size_t I = 0; I < Values.size(); ++I)
    EXPECT_EQ(static_cast<std::int32_t>(U32At(Bytes, 16 + 4 * I)), Values[I]) << I;
  EXPECT_EQ(ReadRegionPayload(Bytes), Rects);

  const TBytes Empty = MakeRegionPayload({});
  ASSERT_EQ(Empty.size(), 32u);
  EXPECT_EQ(U32At(Empty, 0), 32u);
  EXPECT_EQ(U32At(Empty, 4), 1u);
  for (std::size_t Offset = 8; Offset < 32; Offset += 4) EXPECT_EQ(U32At(Empty, Offset), 0u);
  // A region of no rectangles is a region, not a rejected payload: it covers nothing.
  EXPECT_EQ(ReadRegionPayload(Empty), TRects{});
}

TEST(RegionPayload, RefusesCoordinatesBeyond32Bits) {
  EXPECT_THROW(MakeRegionPayload({{0, 0, std::int64_t{1} << 31, 1}}), std::out_of_range);
  EXPECT_THROW(MakeRegionPayload({{-(std::int64_t{1} << 31) - 1, 0, 1, 1}}), std::out_of_range);
}

TEST(RegionPayload, ReadsWhatWindowsAcceptsAndDropsEmptyRectangles) {
  // nRgnSize 0 and a wrong rcBound are accepted; bytes after the rectangles are ignored.
  TBytes Bytes = Payload(32, 1, 4, {0, 0, 5, 5, 7, 7, 7, 9, 3, 3, 1, 9, -8, -8, -2, -1});
  Bytes.insert(Bytes.end(), {1, 2, 3});
  EXPECT_EQ(ReadRegionPayload(Bytes), (TRects{{0, 0, 5, 5}, {-8, -8, -2, -1}}));
}

TEST(RegionPayload, RejectsPayloadsWindowsWouldReject) {
  TBytes Cut = Payload(32, 1, 1, {0, 0, 1, 1});
  Cut.pop_back();
  const struct {
    const char* Name;
    TBytes Bytes;
  } Cases[] = {
      {"nothing", {}},
      {"a short header", TBytes(31, 0)},
      {"another header size", Payload(40, 1, 0, {})},
      {"another region type", Payload(32, 2, 0, {})},
      {"a rectangle cut short", Cut},
      {"more rectangles than bytes", Payload(32, 1, 3, {0, 0, 1, 1, 0, 0, 2, 2})},
      // 2^28 rectangles are 2^32 bytes: a 32-bit product would wrap to 0.
      {"a count whose size wraps", Payload(32, 1, 0x10000000, {})},
      {"the largest count", Payload(32, 1, 0xFFFFFFFF, {0, 0, 1, 1})},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ReadRegionPayload(Case.Bytes), std::nullopt) << Case.Name;
}

TEST(RegionPayload, ContainsHonoursExclusiveEdges) {
  const TRects Rects{{0, 0, 4, 2}, {2, 2, 3, 5}};
  EXPECT_TRUE(RegionContains(Rects, 0, 0));
  EXPECT_TRUE(RegionContains(Rects, 3, 1));
  EXPECT_FALSE(RegionContains(Rects, 4, 1));
  EXPECT_TRUE(RegionContains(Rects, 2, 4));
  EXPECT_FALSE(RegionContains(Rects, 3, 2));
  EXPECT_FALSE(RegionContains(Rects, 2, 5));
  EXPECT_FALSE(RegionContains({}, 0, 0));
}

// A mask from rows of text: '#' is pure white, '.' black, '~' almost white.
TBitmap MaskOf(const std::vector<std::string>& Rows) {
  TBitmap Mask(static_cast<std::int64_t>(Rows.empty() ? 0 : Rows[0].size()),
               static_cast<std::int64_t>(Rows.size()));
  for (std::size_t Y = 0; Y < Rows.size(); ++Y) {
    for (std::size_t X = 0; X < Rows[Y].size(); ++X) {
      const char C = Rows[Y][X];
      Mask.SetPixel(static_cast<std::int64_t>(X), static_cast<std::int64_t>(Y),
                    C == '#'   ? pictures::WhitePixel
                    : C == '~' ? 0xFFFFFE
                               : 0);
    }
  }
  return Mask;
}

TEST(MaskRegion, GivesOneRectanglePerRunOfEachBand) {
  const TBitmap Mask = MaskOf({
      "##..##",  // band 0-2: two runs
      "##..##",  //
      "######",  // band 2-3: one run
      "......",  // nothing
      ".~#~..",  // band 4-5: only the pure white pixel
      ".~#~..",  //
  });
  EXPECT_EQ(MaskRegionRects(Mask),
            (TRects{{0, 0, 2, 2}, {4, 0, 6, 2}, {0, 2, 6, 3}, {2, 4, 3, 6}}));
  EXPECT_EQ(MaskRegionRects(MaskOf({"...", "..."})), TRects{});
  EXPECT_EQ(MaskRegionRects(TBitmap(5, 7, pictures::WhitePixel)), (TRects{{0, 0, 5, 7}}));
  EXPECT_EQ(MaskRegionRects(TBitmap()), TRects{});
}

// Checks that Rects cover exactly the white pixels of Mask, each once, in Y-X banded form
// with bands as tall as they can be.
void ExpectBandedCover(const TBitmap& Mask, const TRects& Rects) {
  std::vector<int> Covered(static_cast<std::size_t>(Mask.Width() * Mask.Height()), 0);
  for (const TRect& Rect : Rects) {
    ASSERT_FALSE(Rect.Empty());
    ASSERT_TRUE(Rect.Left >= 0 && Rect.Top >= 0 && Rect.Right <= Mask.Width() &&
                Rect.Bottom <= Mask.Height());
    for (std::int64_t Y = Rect.Top; Y < Rect.Bottom; ++Y)
      for (std::int64_t X = Rect.Left; X < Rect.Right; ++X)
        ++Covered[static_cast<std::size_t>(Y * Mask.Width() + X)];
  }
  for (std::int64_t Y = 0; Y < Mask.Height(); ++Y) {
    for (std::int64_t X = 0; X < Mask.Width(); ++X) {
      const int Expected = Mask.Pixel(X, Y) == pictures::WhitePixel ? 1 : 0;
      ASSERT_EQ(Covered[static_cast<std::size_t>(Y * Mask.Width() + X)], Expected) << X << "," << Y;
    }
  }
  // Bands: runs of rectangles with the same Top and Bottom, bands in order without overlap,
  // rectangles of a band left to right and never touching.
  std::vector<TRects> Bands;
  for (const TRect& Rect : Rects) {
    if (Bands.empty() || Bands.back().front().Top != Rect.Top) {
      if (!Bands.empty()) {
        ASSERT_GE(Rect.Top, Bands.back().front().Bottom);
      }
      Bands.push_back({});
    }
    TRects& Band = Bands.back();
    if (!Band.empty()) {
      ASSERT_EQ(Rect.Bottom, Band.front().Bottom);
      ASSERT_GT(Rect.Left, Band.back().Right);
    }
    Band.push_back(Rect);
  }
  // Two touching bands must differ, or they would have been one.
  for (std::size_t I = 1; I < Bands.size(); ++I) {
    if (Bands[I].front().Top != Bands[I - 1].front().Bottom) continue;
    bool Same = Bands[I].size() == Bands[I - 1].size();
    for (std::size_t J = 0; Same && J < Bands[I].size(); ++J)
      Same = Bands[I][J].Left == Bands[I - 1][J].Left && Bands[I][J].Right == Bands[I - 1][J].Right;
    ASSERT_FALSE(Same) << "bands at " << Bands[I - 1].front().Top << " and "
                       << Bands[I].front().Top;
  }
}

TEST(MaskRegion, CoversExactlyTheWhitePixelsOfRandomMasks) {
  std::mt19937 Random(20240611);
  for (int Round = 0; Round < 200; ++Round) {
    const std::int64_t Width = std::uniform_int_distribution<std::int64_t>(1, 40)(Random);
    const std::int64_t Height = std::uniform_int_distribution<std::int64_t>(1, 40)(Random);
    // Some masks repeat rows, so that tall bands occur; some are nearly all white or black.
    const double White = std::uniform_real_distribution<double>(0.0, 1.0)(Random);
    TBitmap Mask(Width, Height);
    for (std::int64_t Y = 0; Y < Height; ++Y) {
      if (Y > 0 && std::bernoulli_distribution(0.5)(Random)) {
        std::copy(Mask.Row(Y - 1), Mask.Row(Y - 1) + Width, Mask.Row(Y));
        continue;
      }
      for (std::int64_t X = 0; X < Width; ++X) {
        const bool IsWhite = std::bernoulli_distribution(White)(Random);
        Mask.SetPixel(X, Y,
                      IsWhite                                    ? pictures::WhitePixel
                      : std::bernoulli_distribution(0.2)(Random) ? 0xFFFFFE
                                                                 : 0);
      }
    }
    const TRects Rects = MaskRegionRects(Mask);
    SCOPED_TRACE(::testing::Message() << "round " << Round << ", " << Width << " x " << Height);
    ExpectBandedCover(Mask, Rects);
    EXPECT_EQ(ReadRegionPayload(MakeRegionPayload(Rects)), Rects);
  }
}

}  // namespace
}  // namespace launcher::shapes
