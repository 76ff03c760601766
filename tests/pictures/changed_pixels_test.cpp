#include "pictures/changed_pixels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace launcher::pictures {
namespace {

// A 6 x 4 surface standing for the window rectangle 10,20 - 16,24, rows padded to 8 pixels.
struct TSurfaceFixture {
  static constexpr std::size_t RowPixels = 8;
  std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(RowPixels * 4, 0);
  TPixelSurface Surface() {
    return {reinterpret_cast<std::uint8_t*>(Pixels.data()), RowPixels * sizeof(std::uint32_t),
            TRect{10, 20, 16, 24}};
  }
  std::uint32_t At(std::int64_t X, std::int64_t Y) const {
    return Pixels[static_cast<std::size_t>(Y - 20) * RowPixels + static_cast<std::size_t>(X - 10)];
  }
};

TEST(ChangedPixels, CopiesWhatDiffersInsideTheAreaAndReturnsItsBounds) {
  TSurfaceFixture Fixture;
  // A 4 x 3 image at 8,19: its left two columns and top row lie outside the area.
  std::vector<std::uint32_t> Image(12, 0);
  Image[1 * 4 + 2] = 0x112233;  // at 10,20: the area's corner
  Image[2 * 4 + 3] = 0x445566;  // at 11,21
  Image[0 * 4 + 3] = 0x778899;  // at 11,19: outside, never written
  const TRect Changed = CopyChangedPixels(Fixture.Surface(), {Image.data(), 4, 3, 8, 19});
  EXPECT_EQ(Changed, (TRect{10, 20, 12, 22}));
  EXPECT_EQ(Fixture.At(10, 20), 0x112233u);
  EXPECT_EQ(Fixture.At(11, 21), 0x445566u);
  EXPECT_EQ(Fixture.At(11, 20), 0u);

  // The same image again changes nothing; one pixel more changes just that pixel.
  EXPECT_TRUE(CopyChangedPixels(Fixture.Surface(), {Image.data(), 4, 3, 8, 19}).Empty());
  Image[2 * 4 + 2] = 0xABCDEF;  // at 10,21
  EXPECT_EQ(CopyChangedPixels(Fixture.Surface(), {Image.data(), 4, 3, 8, 19}),
            (TRect{10, 21, 11, 22}));
}

TEST(ChangedPixels, AnImageBesideTheAreaOrWithoutPixelsChangesNothing) {
  TSurfaceFixture Fixture;
  std::vector<std::uint32_t> Image(4, 0xFFFFFF);
  EXPECT_TRUE(CopyChangedPixels(Fixture.Surface(), {Image.data(), 2, 2, 16, 20}).Empty());
  EXPECT_TRUE(CopyChangedPixels(Fixture.Surface(), {Image.data(), 2, 2, 10, 24}).Empty());
  EXPECT_TRUE(CopyChangedPixels(Fixture.Surface(), {nullptr, 2, 2, 10, 20}).Empty());
  EXPECT_TRUE(CopyChangedPixels(Fixture.Surface(), {Image.data(), 0, 2, 10, 20}).Empty());
  for (const std::uint32_t Pixel : Fixture.Pixels) EXPECT_EQ(Pixel, 0u);
}

TEST(ChangedPixels, CopyPixelsWritesTheWholeSharedPartOverWhateverTheSurfaceHeld) {
  TSurfaceFixture Fixture;
  std::fill(Fixture.Pixels.begin(), Fixture.Pixels.end(), 0xDEADBEu);  // never cleared
  std::vector<std::uint32_t> Image(8 * 6);
  for (std::size_t I = 0; I < Image.size(); ++I) Image[I] = static_cast<std::uint32_t>(I);
  // An 8 x 6 image at 9,19 covers the whole 6 x 4 area with a pixel to spare on each side.
  EXPECT_EQ(CopyPixels(Fixture.Surface(), {Image.data(), 8, 6, 9, 19}), (TRect{10, 20, 16, 24}));
  for (std::int64_t Y = 20; Y < 24; ++Y)
    for (std::int64_t X = 10; X < 16; ++X)
      EXPECT_EQ(Fixture.At(X, Y), static_cast<std::uint32_t>((Y - 19) * 8 + (X - 9)));
  // The padding beyond each row is not the area's.
  EXPECT_EQ(Fixture.Pixels[6], 0xDEADBEu);
  EXPECT_TRUE(CopyPixels(Fixture.Surface(), {Image.data(), 8, 6, 16, 20}).Empty());
}

}  // namespace
}  // namespace launcher::pictures
