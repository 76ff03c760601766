/*
 * Checks a sprite's pictures, its place among its siblings and its timed movement, mostly through
 * the public getters. Pictures lie in one row of equally sized cells, frames first, then masks,
 * then hotspot maps, and the first picture loaded fixes the cell size; many of the tests grow,
 * shrink or refill that row and then look at what lies where. The sprites come from a view
 * fixture, whose host clock drives the glides. Bitmap files for the loading test are built in
 * memory and served by the fake file system.
 */
#include "sprites/sprite.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_files.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"
#include "platform/file_system.h"
#include "sprites/sprite_errors.h"
#include "sprites/sprite_view.h"
#include "view_fixture.h"

namespace launcher::sprites {
namespace {

using pictures::TBitmap;
using pictures::TPixel;
using pictures::TRect;
using testing::TViewFixture;
using TCellKind = TSprite::TCellKind;

constexpr TPixel Red = 0xFF0000;
constexpr TPixel Blue = 0x0000FF;

using testing::TFakeFiles;

// A 24-bit bottom-up Windows bitmap of one colour.
std::string SolidBmp(int Width, int Height, TPixel Pixel) {
  // Rows in the file are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
  const int RowBytes = (Width * 3 + 3) / 4 * 4;
  std::string Data;
  // Writes the lowest byte first. A pixel of 0xFF0000 put as 3 bytes becomes 00 00 FF, the blue,
  // green, red order that the format wants.
  const auto Put = [&](std::uint32_t Value, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Data.push_back(static_cast<char>((Value >> (8 * I)) & 0xFF));
  };
  Data += "BM";
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. A 3 x 2 picture
  // makes a file of 54 + 2 * 12 = 78 bytes.
  Put(static_cast<std::uint32_t>(54 + RowBytes * Height), 4);
  Put(0, 4);
  Put(54, 4);
  Put(40, 4);
  Put(static_cast<std::uint32_t>(Width), 4);
  Put(static_cast<std::uint32_t>(Height), 4);
  Put(1, 2);
  Put(24, 2);
  // The rest of the info header: no compression, an image size that may stay zero for uncompressed
  // data, two resolutions and two palette counts.
  for (int I = 0; I < 6; ++I) Put(0, 4);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) Put(Pixel, 3);
    for (int Pad = Width * 3; Pad < RowBytes; ++Pad) Data.push_back(0);
  }
  return Data;
}

TEST(SpriteTest, NewSpriteDefaults) {
  TViewFixture Fixture;
  // Takes z-order 0, so that the sprite under test shows the next number.
  Fixture.View.NewSprite();
  TSprite& Second = Fixture.View.NewSprite();
  EXPECT_EQ(Second.Left(), 0);
  EXPECT_EQ(Second.Top(), 0);
  EXPECT_EQ(Second.Width(), 32);
  EXPECT_EQ(Second.Height(), 32);
  EXPECT_EQ(Second.FrameWidth(), 32);
  EXPECT_EQ(Second.FrameHeight(), 32);
  EXPECT_EQ(Second.FrameCount() + Second.MaskCount() + Second.HotSpotCount(), 0);
  EXPECT_TRUE(Second.Visible());
  EXPECT_EQ(Second.Color(), pictures::clBlack);
  EXPECT_EQ(Second.ZOrder(), 1);
  EXPECT_EQ(Second.MouseOptions, 23);
  EXPECT_EQ(Second.Handles, 255);
  EXPECT_THROW(Second.Children(-1), ESpriteIndexOutOfBounds);
  EXPECT_THROW(Second.GetMask(0), EMaskIndexOutOfBounds);
}

TEST(SpriteTest, FirstPictureGivesTheFrameSizeAndLaterOnesAreScaledToIt) {
  TViewFixture Fixture;
  TSprite& Sprite = Fixture.View.NewSprite();
  // This width does not survive: the first picture sets both the frame size and the sprite's size.
  Sprite.SetWidth(7);
  // Loading at index 3 into an empty sprite also creates frames 0 to 2.
  Sprite.LoadFrame(3, TBitmap(100, 60, Red));
  EXPECT_EQ(Sprite.FrameWidth(), 100);
  EXPECT_EQ(Sprite.FrameHeight(), 60);
  EXPECT_EQ(Sprite.Width(), 100);
  EXPECT_EQ(Sprite.Height(), 60);
  EXPECT_EQ(Sprite.FrameCount(), 4);
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 3), TBitmap(100, 60, Red));
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 2).Pixel(99, 59), pictures::BlackPixel);  // 0-2 black

  TBitmap Half(50, 30, Blue);
  // At double size this pixel covers columns 98 and 99 of rows 58 and 59, so (97, 57) must still
  // be blue and (99, 59) red.
  Half.SetPixel(49, 29, Red);
  Sprite.LoadFrame(1, Half);
  const TBitmap& Scaled = Sprite.Cell(TCellKind::Frame, 1);
  EXPECT_EQ(Scaled.Width(), 100);
  EXPECT_EQ(Scaled.Height(), 60);
  EXPECT_EQ(Scaled.Pixel(0, 0), Blue);
  EXPECT_EQ(Scaled.Pixel(97, 57), Blue);
  EXPECT_EQ(Scaled.Pixel(99, 59), Red);  // the last source pixel fills the corner
}

TEST(SpriteTest, NewFrameCellsMoveMasksAndHotSpotMapsWithTheirPictures) {
  TViewFixture Fixture;
  TSprite& Sprite = Fixture.View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(4, 2, Red));
  Sprite.LoadFrame(1, TBitmap(4, 2, Red));
  Sprite.LoadMask(0, TBitmap(4, 2, pictures::WhitePixel));
  Sprite.LoadHotSpot(0, TBitmap(4, 2, Blue));
  // Adding this frame pushes the mask from place 2 to 3 and the hotspot map from 3 to 4. An index
  // is only an offset from the start of its kind, so mask -1 is frame 2, while places outside the
  // row are empty.
  Sprite.LoadFrame(2, TBitmap(4, 2, 0x00FF00));
  // The cells lie in one row: the frame after the last is the first mask, and so on.
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 3), TBitmap(4, 2, pictures::WhitePixel));
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 4), TBitmap(4, 2, Blue));
  EXPECT_EQ(Sprite.Cell(TCellKind::Mask, -1), TBitmap(4, 2, 0x00FF00));
  EXPECT_TRUE(Sprite.Cell(TCellKind::Frame, 5).Empty());
  EXPECT_TRUE(Sprite.Cell(TCellKind::Frame, -1).Empty());
  EXPECT_EQ(Sprite.GetMask(0), TBitmap(4, 2, pictures::WhitePixel));
  EXPECT_EQ(Sprite.Cell(TCellKind::HotSpot, 0).Pixel(0, 1), Blue);
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 2).Pixel(0, 0), 0x00FF00u);

  Sprite.SetFrameCount(1);  // drops frames 1 and 2
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 1), TBitmap(4, 2, pictures::WhitePixel));
  EXPECT_EQ(Sprite.GetMask(0), TBitmap(4, 2, pictures::WhitePixel));
  EXPECT_EQ(Sprite.Cell(TCellKind::HotSpot, 0), TBitmap(4, 2, Blue));
  Sprite.SetFrameCount(3);  // frames that come back are black
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 0), TBitmap(4, 2, Red));
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 1).Pixel(0, 0), pictures::BlackPixel);
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 2).Pixel(3, 1), pictures::BlackPixel);
  EXPECT_EQ(Sprite.GetMask(0), TBitmap(4, 2, pictures::WhitePixel));
  Sprite.SetMaskCount(2);
  EXPECT_EQ(Sprite.GetMask(1), TBitmap(4, 2));  // an empty cell still gives a black mask

  Sprite.SetFrameWidth(8);  // a new frame size discards every picture
  EXPECT_EQ(Sprite.FrameCount() + Sprite.MaskCount() + Sprite.HotSpotCount(), 0);
  EXPECT_TRUE(Sprite.Cell(TCellKind::Frame, 0).Empty());
  // With every picture gone, the rule of the first picture applies afresh, and a mask serves as
  // well as a frame: its width of 3 replaces the 8 set above.
  Sprite.LoadMask(0, TBitmap(3, 3, pictures::WhitePixel));
  EXPECT_EQ(Sprite.FrameWidth(), 3);
}

// Frames loaded one by one in front of thousands of masks and a hotspot map: every cell keeps
// its own picture and its place, however many come before or after it.
TEST(SpriteTest, ThousandsOfCellsKeepTheirPicturesAndOrder) {
  constexpr std::int32_t Count = 5000;
  // Gives each cell a colour of its own, with the kind above bit 16 and the index below: mask 7 is
  // 0x020007. The index must stay under 65536 to keep out of the kind's bits.
  const auto Colour = [](std::int32_t Kind, std::int32_t Index) {
    return static_cast<TPixel>((Kind << 16) | Index);
  };
  TViewFixture Fixture;
  TSprite& Sprite = Fixture.View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(3, 2, Colour(1, 0)));
  for (std::int32_t I = 0; I < Count; ++I) Sprite.LoadMask(I, TBitmap(3, 2, Colour(2, I)));
  Sprite.LoadHotSpot(0, TBitmap(3, 2, Colour(3, 0)));
  // Each of these frames goes in ahead of all 5000 masks and the hotspot map, which must keep
  // their order while their places shift.
  for (std::int32_t I = 1; I < Count; ++I) Sprite.LoadFrame(I, TBitmap(3, 2, Colour(1, I)));

  EXPECT_EQ(Sprite.FrameCount(), Count);
  EXPECT_EQ(Sprite.MaskCount(), Count);
  EXPECT_EQ(Sprite.HotSpotCount(), 1);
  for (std::int32_t I = 0; I < Count; ++I) {
    ASSERT_EQ(Sprite.Cell(TCellKind::Frame, I), TBitmap(3, 2, Colour(1, I))) << "frame " << I;
    ASSERT_EQ(Sprite.Cell(TCellKind::Mask, I), TBitmap(3, 2, Colour(2, I))) << "mask " << I;
  }
  EXPECT_EQ(Sprite.Cell(TCellKind::HotSpot, 0), TBitmap(3, 2, Colour(3, 0)));
  // 5000 frames and 5000 masks come first, so place 10000 is the hotspot map.
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 2 * Count), TBitmap(3, 2, Colour(3, 0)));

  // Dropping most of the frames leaves the masks and the map as they were.
  Sprite.SetFrameCount(10);
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 9), TBitmap(3, 2, Colour(1, 9)));
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 10), TBitmap(3, 2, Colour(2, 0)));
  EXPECT_EQ(Sprite.GetMask(Count - 1), TBitmap(3, 2, Colour(2, Count - 1)));
  EXPECT_EQ(Sprite.Cell(TCellKind::Mask, Count), TBitmap(3, 2, Colour(3, 0)));
}

TEST(SpriteTest, LoadersChooseJpegOnlyByTheJpgExtension) {
  TViewFixture Fixture;
  TFakeFiles Files;
  // Both files hold bitmap data, so the outcome shows which decoder the name chose: ".jpeg" is
  // read as a bitmap and succeeds, while ".JpG" goes to the JPEG decoder whatever its case and
  // fails.
  Files.Files["D:\\a.jpeg"] = SolidBmp(3, 2, Red);
  Files.Files["D:\\b.JpG"] = SolidBmp(3, 2, Red);
  TSprite& Sprite = Fixture.View.NewSprite();
  // As the launcher loads a file: its bytes through the file system, decoded by its name.
  pictures::TLibjpegDecoder Jpeg;
  const auto LoadFrameFromFile = [&](std::int32_t Index, const std::string& Name) {
    // Must outlive the ReadPicture call, which is given a pointer into this string.
    const std::string Data = Files.ReadFile(Name);
    Sprite.LoadFrame(
        Index, pictures::ReadPicture(
                   Name, {reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()}, Jpeg));
  };
  LoadFrameFromFile(0, "D:\\a.jpeg");
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 0).Pixel(2, 1), Red);
  EXPECT_THROW(LoadFrameFromFile(1, "D:\\b.JpG"), pictures::EInvalidPicture);
  EXPECT_THROW(LoadFrameFromFile(1, "D:\\missing.bmp"), platform::EFileError);
  EXPECT_EQ(Sprite.FrameCount(), 1);  // failed loads change nothing
}

TEST(SpriteTest, StripsBeyondTheLimitAreRefusedBeforeAnythingChanges) {
  TViewFixture Fixture;
  TSprite& Sprite = Fixture.View.NewSprite();
  Sprite.LoadFrame(0, TBitmap(100, 100, Red));
  EXPECT_THROW(Sprite.LoadFrame(1000000000, TBitmap(1, 1, Red)), pictures::EPictureTooLarge);
  // The number of frames needed, index plus one, does not fit in a signed 32-bit integer. The load
  // must fail with the same error and not wrap round to a small count.
  EXPECT_THROW(Sprite.LoadFrame(2147483647, TBitmap(1, 1, Red)), pictures::EPictureTooLarge);
  EXPECT_THROW(Sprite.SetMaskCount(2147483647), pictures::EPictureTooLarge);
  EXPECT_EQ(Sprite.FrameCount(), 1);
  EXPECT_EQ(Sprite.MaskCount(), 0);
  EXPECT_EQ(Sprite.Cell(TCellKind::Frame, 0), TBitmap(100, 100, Red));
  EXPECT_TRUE(Sprite.Cell(TCellKind::Frame, 1).Empty());
  // A frame size in the tens of thousands is only a number until pictures fill it.
  Sprite.SetFrameWidth(40000);
  Sprite.SetFrameHeight(40000);
  // A single cell would already take 40000 * 40000 = 1.6 billion pixels.
  EXPECT_THROW(Sprite.SetFrameCount(1), pictures::EPictureTooLarge);
}

TEST(SpriteTest, ZOrderSetterKeepsTheNumberingWhole) {
  struct TCase {
    std::int32_t NewValue;
    std::vector<std::int32_t> Expected;  // z-orders of the four siblings afterwards
  };
  // The first sprite moves up from 0, and those it passes slide down by one to close the gap.
  // Values outside the range are brought to its nearest end: 9 becomes 3 and -1 becomes 0.
  const TCase Cases[] = {
      {2, {2, 0, 1, 3}},
      {9, {3, 0, 1, 2}},
      {-1, {0, 1, 2, 3}},
      {0, {0, 1, 2, 3}},
  };
  for (const TCase& Case : Cases) {
    TViewFixture Fixture;
    for (int I = 0; I < 4; ++I) Fixture.View.NewSprite();
    Fixture.View.Sprites(0).SetZOrder(Case.NewValue);
    std::vector<std::int32_t> Actual;
    for (int I = 0; I < 4; ++I) Actual.push_back(Fixture.View.Sprites(I).ZOrder());
    EXPECT_EQ(Actual, Case.Expected) << "new value " << Case.NewValue;
  }
  // Moving down: the sprite at 3 to 1.
  TViewFixture Fixture;
  for (int I = 0; I < 4; ++I) Fixture.View.NewSprite();
  // The siblings that stood at 1 and 2 each move up by one to make room.
  Fixture.View.Sprites(3).SetZOrder(1);
  std::vector<std::int32_t> Actual;
  for (int I = 0; I < 4; ++I) Actual.push_back(Fixture.View.Sprites(I).ZOrder());
  EXPECT_EQ(Actual, (std::vector<std::int32_t>{0, 2, 3, 1}));
}

TEST(SpriteTest, GlidesFollowTheMasterClockAndEndExactly) {
  TViewFixture Fixture;
  TSprite& Sprite = Fixture.View.NewSprite();
  Sprite.StartGlide(100, -50, 32, 32, 1000, true, false);
  // Positions between start and end are cut off towards zero: at 250 the top is -12.5 and reads
  // -12, and at 999 the left is 99.9 and reads 99. From 1000 on the target holds exactly.
  const struct {
    std::int64_t Time;
    std::int32_t Left;
    std::int32_t Top;
  } Steps[] = {{250, 25, -12}, {999, 99, -49}, {1000, 100, -50}, {1500, 100, -50}};
  for (const auto& Step : Steps) {
    Fixture.Host.WaitUntil(Step.Time);
    Sprite.UpdateGlides(Fixture.View.MasterClock());
    EXPECT_EQ(Sprite.Left(), Step.Left) << Step.Time;
    EXPECT_EQ(Sprite.Top(), Step.Top) << Step.Time;
  }
  EXPECT_FALSE(Sprite.Gliding());

  // An end time in the past jumps to the target at the next update.
  Sprite.StartScrollGlide(7, 9, 0);
  // The clock already stands at 1500, past the end time of 0.
  Sprite.UpdateGlides(Fixture.View.MasterClock());
  EXPECT_EQ(Sprite.ScrollX(), 7);
  EXPECT_EQ(Sprite.ScrollY(), 9);
  EXPECT_FALSE(Sprite.ScrollGliding());
}

}  // namespace
}  // namespace launcher::sprites
