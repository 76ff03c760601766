#include "pictures/bmp_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bmp_builder.h"
#include "pictures/picture_errors.h"

namespace launcher::testing {
namespace {

using pictures::EInvalidPicture;
using pictures::EPictureTooLarge;
using pictures::ReadBmp;
using pictures::TBitmap;
using pictures::TPixel;
using TRows = std::vector<std::vector<TPixel>>;

constexpr TPixel Black = 0x000000;
constexpr TPixel Red = 0xFF0000;
constexpr TPixel Green = 0x00FF00;
constexpr TPixel Blue = 0x0000FF;
constexpr TPixel Grey = 0x111111;

// The pixels top row first.
TRows RowsOf(const TBitmap& Bitmap) {
  TRows Rows;
  for (std::int64_t Y = 0; Y < Bitmap.Height(); ++Y) {
    Rows.emplace_back(Bitmap.Row(Y), Bitmap.Row(Y) + Bitmap.Width());
  }
  return Rows;
}

TRows Read(const TBmpSpec& Spec) { return RowsOf(ReadBmp(MakeBmp(Spec))); }

TEST(BmpReader, ReadsEveryHeaderSize) {
  for (std::uint32_t HeaderSize : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE(HeaderSize);
    // 3 x 2 at 24 bits: 9 bytes a row, padded to 12. Rows are stored bottom up, B G R.
    TBmpSpec True;
    True.HeaderSize = HeaderSize;
    True.Width = 3;
    True.Height = 2;
    True.Pixels = PaddedRows({{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}, {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    EXPECT_EQ(Read(True), (TRows{{0x030201, 0x060504, 0x090807}, {Blue, Green, Red}}));

    // The palette's entries are 3 bytes after a core header and 4 after the others.
    TBmpSpec Indexed;
    Indexed.HeaderSize = HeaderSize;
    Indexed.Width = 3;
    Indexed.Height = 1;
    Indexed.BitCount = 4;
    Indexed.Palette.assign(16, Grey);
    Indexed.Palette[1] = Red;
    Indexed.Palette[15] = 0x123456;
    Indexed.Pixels = PaddedRows({{0x1F, 0x00}});
    EXPECT_EQ(Read(Indexed), (TRows{{Red, 0x123456, Grey}}));
  }
}

TEST(BmpReader, ReadsEveryPaletteDepth) {
  struct TCase {
    std::uint16_t BitCount;
    std::int32_t Width;
    std::vector<std::uint8_t> Row;
    std::vector<TPixel> Expected;
  };
  const std::vector<TPixel> Palette = {Black, Red, Green, Blue};
  const TCase Cases[] = {
      // 1 bit: the first pixel is the top bit; 9 pixels reach into a second byte.
      {1, 9, {0b10110000, 0b10000000}, {Red, Black, Red, Red, Black, Black, Black, Black, Red}},
      {4, 3, {0x21, 0x30}, {Green, Red, Blue}},
      {8, 2, {3, 2}, {Blue, Green}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.BitCount);
    TBmpSpec Spec;
    Spec.BitCount = Case.BitCount;
    Spec.Width = Case.Width;
    Spec.Palette = Palette;
    Spec.Pixels = PaddedRows({Case.Row});
    EXPECT_EQ(Read(Spec), TRows{Case.Expected});
  }
}

TEST(BmpReader, ReadsDirectColourWithTheDefaultFormats) {
  // 16 bits without masks are 5-5-5; the top bit is unused.
  TBmpSpec Short;
  Short.BitCount = 16;
  Short.Width = 5;
  Short.Pixels = PaddedRows({{0xFF, 0x7F, 0x21, 0x04, 0x00, 0x7C, 0x00, 0x80, 0x10, 0x00}});
  EXPECT_EQ(Read(Short), (TRows{{0xFFFFFF, 0x080808, Red, Black, 0x000084}}));

  // 32 bits without masks are B G R and an unused byte, which is dropped.
  TBmpSpec Long;
  Long.BitCount = 32;
  Long.Width = 2;
  Long.Pixels = {0x56, 0x34, 0x12, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Read(Long), (TRows{{0x123456, 0xFFFFFF}}));
}

// 24-bit rows are read several pixels at a time: every width up to a few of those groups, each
// pixel distinct, the last row in the file without its padding, so that a read past the
// pixels shows under the sanitizers.
TEST(BmpReader, ReadsTrueColourRowsOfEveryWidth) {
  for (std::int32_t Width = 1; Width <= 21; ++Width) {
    SCOPED_TRACE(Width);
    TBmpSpec Spec;
    Spec.Width = Width;
    Spec.Height = 2;
    std::vector<std::vector<std::uint8_t>> FileRows(2);
    TRows Expected(2);
    for (std::int32_t FileRow = 0; FileRow < 2; ++FileRow) {
      for (std::int32_t X = 0; X < Width; ++X) {
        const auto Byte = [&](std::int32_t Channel) {
          return static_cast<std::uint8_t>(1 + FileRow * 100 + X * 3 + Channel);
        };
        FileRows[static_cast<std::size_t>(FileRow)].insert(
            FileRows[static_cast<std::size_t>(FileRow)].end(), {Byte(0), Byte(1), Byte(2)});
        // Bottom up: the file's first row is the picture's last.
        Expected[static_cast<std::size_t>(1 - FileRow)].push_back((TPixel{Byte(2)} << 16) |
                                                                  (TPixel{Byte(1)} << 8) | Byte(0));
      }
    }
    Spec.Pixels = PaddedRows(FileRows);
    std::vector<std::uint8_t> File = MakeBmp(Spec);
    File.resize(File.size() - static_cast<std::size_t>((4 - Width * 3 % 4) % 4));
    EXPECT_EQ(RowsOf(ReadBmp(File)), Expected);
  }
}

TEST(BmpReader, ReadsBitFields) {
  struct TCase {
    const char* Name;
    std::uint32_t HeaderSize;
    std::uint32_t Compression;
    std::uint16_t BitCount;
    std::vector<std::uint32_t> Masks;
    std::vector<std::uint32_t> Values;
    std::vector<TPixel> Expected;
  };
  const TCase Cases[] = {
      // 5- and 6-bit channels repeat their top bits: 1 -> 8 (5 bits), 1 -> 4 (6 bits).
      {"565AfterTheHeader",
       40,
       3,
       16,
       {0xF800, 0x07E0, 0x001F},
       {0xFFFF, 0x0821, 0x07E0, 0x8410},
       {0xFFFFFF, 0x080408, Green, 0x848284}},
      {"565InAVersion5Header", 124, 3, 16, {0xF800, 0x07E0, 0x001F}, {0xF800}, {Red}},
      // 4-bit channels are shifted up only: 15 -> 240; alpha is dropped.
      {"4444WithAlphaMaskAfterTheHeader",
       40,
       6,
       16,
       {0x0F00, 0x00F0, 0x000F, 0xF000},
       {0xF8C4, 0x0FFF},
       {0x80C040, 0xF0F0F0}},
      {"1555InAVersion4Header", 108, 3, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, {0xFC00}, {Red}},
      // Wide channels keep their top 8 bits; a missing channel is 0.
      {"10BitChannels",
       56,
       3,
       32,
       {0x3FF00000, 0x000FFC00, 0},
       {0x3FF80000, 0x00001000},
       {0xFF8000, 0x000100}},
      {"8888",
       124,
       3,
       32,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
       {0x7F123456},
       {0x123456}},
      {"SwappedMasks", 52, 3, 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00123456}, {0x563412}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TBmpSpec Spec;
    Spec.HeaderSize = Case.HeaderSize;
    Spec.Compression = Case.Compression;
    Spec.BitCount = Case.BitCount;
    Spec.Width = static_cast<std::int32_t>(Case.Values.size());
    Spec.Masks = Case.Masks;
    TByteWriter Row;
    for (std::uint32_t Value : Case.Values) {
      if (Case.BitCount == 16) {
        Row.U16(Value);
      } else {
        Row.U32(Value);
      }
    }
    Spec.Pixels = PaddedRows({Row.Result()});
    EXPECT_EQ(Read(Spec), TRows{Case.Expected});
  }
}

TEST(BmpReader, ReadsTopDownRows) {
  TBmpSpec Spec;
  Spec.Width = 1;
  Spec.Height = -2;
  Spec.BitCount = 8;
  Spec.Palette = {Red, Green};
  Spec.Pixels = PaddedRows({{0}, {1}});
  EXPECT_EQ(Read(Spec), (TRows{{Red}, {Green}}));
  Spec.Height = 2;
  EXPECT_EQ(Read(Spec), (TRows{{Green}, {Red}}));
}

TEST(BmpReader, FindsThePaletteAndThePixels) {
  // Pixels 0, 1, 2, 255 of an 8-bit picture.
  const std::vector<std::uint8_t> Indexes = {0, 1, 2, 255};
  auto Spec = [&](std::vector<std::uint32_t> Palette) {
    TBmpSpec Result;
    Result.BitCount = 8;
    Result.Width = 4;
    Result.Palette = std::move(Palette);
    Result.Pixels = Indexes;
    return Result;
  };
  // A short palette: indexes past it are black.
  EXPECT_EQ(Read(Spec({Red, Green})), (TRows{{Red, Green, Black, Black}}));

  // A colour count of 0 means the whole 256, but an offset inside them cuts them short.
  TBmpSpec Implied = Spec({Red, Green});
  Implied.ColoursUsed = 0;
  EXPECT_EQ(Read(Implied), (TRows{{Red, Green, Black, Black}}));

  // So does it after a core header, which has no colour count.
  TBmpSpec Core = Spec({Red, Green, Blue});
  Core.HeaderSize = 12;
  EXPECT_EQ(Read(Core), (TRows{{Red, Green, Blue, Black}}));

  // A stated count wins over an offset inside the palette: the pixels follow it.
  TBmpSpec Stated = Spec({Red, Green, Blue});
  Stated.PixelsOffset = 14 + 40 + 4;
  EXPECT_EQ(Read(Stated), (TRows{{Red, Green, Blue, Black}}));

  // A direct-colour picture does not use its palette: the offset wins over the count.
  TBmpSpec Direct;
  Direct.ColoursUsed = 256;
  Direct.Pixels = {0x56, 0x34, 0x12, 0};
  EXPECT_EQ(Read(Direct), (TRows{{0x123456}}));

  // An offset past the palette is followed; one beyond the file is not.
  TBmpSpec Gap = Spec({Red, Green});
  Gap.GapBeforePixels = 6;
  EXPECT_EQ(Read(Gap), (TRows{{Red, Green, Black, Black}}));
  TBmpSpec Beyond = Spec({Red, Green});
  Beyond.PixelsOffset = 100000;
  EXPECT_EQ(Read(Beyond), (TRows{{Red, Green, Black, Black}}));
  TBmpSpec BeforeHeaders = Spec({Red, Green});
  BeforeHeaders.PixelsOffset = 20;
  EXPECT_EQ(Read(BeforeHeaders), (TRows{{Red, Green, Black, Black}}));
}

TEST(BmpReader, DecodesRle8) {
  TBmpSpec Spec;
  Spec.Width = 5;
  Spec.Height = 4;
  Spec.BitCount = 8;
  Spec.Compression = 1;
  Spec.Palette = {Grey, Red, Green, Blue};
  Spec.Pixels = {
      3, 1,              // bottom row: a run of three 1s
      0, 3, 2, 3, 1,     // three literal pixels, the last beyond the right edge
      0,                 // padding of the odd literal group
      0, 0,              // end of line
      0, 2, 2, 1,        // delta: skip the second row, and two pixels of the third
      2, 2,              // two 2s
      0, 0,              // end of line
      0, 4, 1, 2, 3, 0,  // four literal pixels, an explicit index 0 among them
      0, 1,              // end of bitmap
  };
  // Skipped pixels take palette colour 0, as a written index 0 does.
  EXPECT_EQ(Read(Spec), (TRows{{Red, Green, Blue, Grey, Grey},
                               {Grey, Grey, Green, Green, Grey},
                               {Grey, Grey, Grey, Grey, Grey},
                               {Red, Red, Red, Green, Blue}}));
}

// A file as another program writes it (4x2, palette colour 0 red, 1 green): the bottom row
// is two green pixels and an early end of line, the top row a run of four green.
TEST(BmpReader, RleSkippedPixelsTakePaletteColourZero) {
  const std::string Hex =
      "424d46000000000000003e0000002800000004000000020000000100080001000000"
      "08000000000000000000000002000000000000000000ff0000ff00000201000004010001";
  std::vector<std::uint8_t> File;
  for (std::size_t I = 0; I + 1 < Hex.size(); I += 2)
    File.push_back(static_cast<std::uint8_t>(std::stoi(Hex.substr(I, 2), nullptr, 16)));
  EXPECT_EQ(RowsOf(ReadBmp(File)), (TRows{{Green, Green, Green, Green}, {Green, Green, Red, Red}}));
}

TEST(BmpReader, DecodesRle4) {
  TBmpSpec Spec;
  Spec.Width = 7;
  Spec.Height = 2;
  Spec.BitCount = 4;
  Spec.Compression = 2;
  Spec.Palette = {Grey, Red, Green, Blue};
  Spec.Pixels = {
      5, 0x12,                       // five pixels alternating 1 and 2
      0, 0,                          // end of line
      0, 2,    1,    0,              // delta: one to the right
      0, 5,    0x31, 0x23, 0x10, 0,  // five literal pixels in three bytes, padded
      0, 1,                          // end of bitmap
  };
  EXPECT_EQ(Read(Spec), (TRows{{Grey, Blue, Red, Green, Blue, Red, Grey},
                               {Red, Green, Red, Green, Red, Grey, Grey}}));
}

TEST(BmpReader, RleDataMustSayWhereItEnds) {
  TBmpSpec Spec;
  Spec.Width = 2;
  Spec.Height = 2;
  Spec.BitCount = 8;
  Spec.Compression = 1;
  Spec.Palette = {Grey, Red};
  const TRows BottomRow = {{Grey, Grey}, {Red, Red}};
  // Without the end-of-bitmap marker, leaving the last row or filling it ends the data too.
  for (const std::vector<std::uint8_t>& Ending : std::vector<std::vector<std::uint8_t>>{
           {0, 1}, {0, 0, 0, 0}, {0, 2, 0, 5}, {0, 0, 0, 0, 0, 0}}) {
    Spec.Pixels = {2, 1, 0, 0};
    Spec.Pixels.insert(Spec.Pixels.end(), Ending.begin(), Ending.end());
    EXPECT_EQ(Read(Spec), BottomRow);
  }
  Spec.Pixels = {2, 1, 0, 0, 2, 0};
  EXPECT_EQ(Read(Spec), (TRows{{Grey, Grey}, {Red, Red}}));

  // Data that stops anywhere else is cut short.
  for (const std::vector<std::uint8_t>& Cut : std::vector<std::vector<std::uint8_t>>{
           {}, {2, 1}, {2, 1, 0, 0, 1, 0}, {2, 1, 0, 0, 0, 3, 1, 1}, {2, 1, 0, 2, 1}, {2}}) {
    Spec.Pixels = Cut;
    EXPECT_THROW(ReadBmp(MakeBmp(Spec)), EInvalidPicture) << Cut.size();
  }
}

TEST(BmpReader, RefusesWhatIsNoValidBitmap) {
  TBmpSpec Base;
  Base.Width = 2;
  Base.Height = 2;
  Base.Pixels = PaddedRows({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}});
  const std::vector<std::uint8_t> Valid = MakeBmp(Base);
  ASSERT_NO_THROW(ReadBmp(Valid));

  auto Changed = [&](const std::function<void(TBmpSpec&)>& Change) {
    TBmpSpec Spec = Base;
    Change(Spec);
    return MakeBmp(Spec);
  };
  auto Patched = [&](std::size_t Offset, std::uint32_t Value) {
    TByteWriter Bytes;
    Bytes.Bytes(Valid).PutU32At(Offset, Value);
    return Bytes.Result();
  };
  auto Cut = [&](std::size_t Size) {
    return std::vector<std::uint8_t>(Valid.begin(),
                                     Valid.begin() + static_cast<std::ptrdiff_t>(Size));
  };
  struct TCase {
    const char* Name;
    std::vector<std::uint8_t> Data;
  };
  const TCase Cases[] = {
      {"Empty", {}},
      {"BadMagic", Patched(0, 0x4D42 ^ 0x2000)},
      {"FileHeaderOnly", Cut(14)},
      {"CutInTheInfoHeader", Cut(30)},
      {"UnknownHeaderSize", Patched(14, 41)},
      {"HeaderLongerThanTheFile", Patched(14, 124)},
      {"ZeroWidth", Changed([](TBmpSpec& S) { S.Width = 0; })},
      {"NegativeWidth", Changed([](TBmpSpec& S) { S.Width = -2; })},
      {"ZeroHeight", Changed([](TBmpSpec& S) { S.Height = 0; })},
      {"TwoBitsAPixel", Changed([](TBmpSpec& S) { S.BitCount = 2; })},
      {"UnknownCompression", Changed([](TBmpSpec& S) { S.Compression = 4; })},
      {"Rle8At24Bits", Changed([](TBmpSpec& S) { S.Compression = 1; })},
      {"Rle4At8Bits", Changed([](TBmpSpec& S) {
         S.BitCount = 8;
         S.Compression = 2;
       })},
      {"BitFieldsAt24Bits", Changed([](TBmpSpec& S) { S.Compression = 3; })},
      {"BitFieldsInAnOs2Header", Changed([](TBmpSpec& S) {
         S.HeaderSize = 64;
         S.BitCount = 16;
         S.Compression = 3;
       })},
      {"TopDownRle", Changed([](TBmpSpec& S) {
         S.BitCount = 8;
         S.Compression = 1;
         S.Height = -2;
         S.Pixels = {0, 1};
       })},
      {"MasksCutShort", Changed([](TBmpSpec& S) {
         S.BitCount = 16;
         S.Compression = 3;
         S.Masks = {0xF800};
         S.Pixels = {};
       })},
      {"PixelByteMissing", Cut(Valid.size() - 3)},
      {"NoPixels", Cut(54)},
  };
  for (const TCase& Case : Cases) {
    try {
      ReadBmp(Case.Data);
      ADD_FAILURE() << Case.Name << " was read";
    } catch (const EInvalidPicture& Error) {
      EXPECT_STREQ(Error.what(), "Bitmap image is not valid") << Case.Name;
    }
  }
  // The padding of the last row may be missing.
  EXPECT_NO_THROW(ReadBmp(Cut(Valid.size() - 2)));
}

TEST(BmpReader, RefusesHugeSizesBeforeAllocating) {
  struct TCase {
    std::int32_t Width;
    std::int32_t Height;
    std::uint32_t Compression;
  };
  // Tiny files: reading them must fail on the size alone.
  for (const TCase& Case : {TCase{100000, 1, 0}, TCase{1, -100000, 0}, TCase{16384, 16385, 0},
                            TCase{8193, 8192, 1}, TCase{1, 2147483647, 0}}) {
    TBmpSpec Spec;
    Spec.Width = Case.Width;
    Spec.Height = Case.Height;
    Spec.BitCount = 8;
    Spec.Compression = Case.Compression;
    Spec.Pixels = {0, 1};
    EXPECT_THROW(ReadBmp(MakeBmp(Spec)), EPictureTooLarge) << Case.Width << " x " << Case.Height;
  }
}

}  // namespace
}  // namespace launcher::testing
