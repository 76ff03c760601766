/*
 * Small pictures are compressed in memory by EncodeJpeg, read back through the local ReadJpeg into
 * a TBitmap and compared pixel by pixel with a small tolerance. Damaged or oversized input comes
 * from editing or cutting the bytes of one solid picture, or from random bytes. Refusals are told
 * apart by exception type and message: EInvalidPicture for unusable data, EPictureTooLarge for
 * excessive dimensions. The decoder is also run directly against the contract shared by the
 * platform decoders.
 */
#include "pictures/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "jpeg_builder.h"
#include "jpeg_decoder_contract.h"
#include "pictures/picture_errors.h"
#include "pictures/picture_file.h"

namespace launcher::testing {
namespace {

using pictures::EInvalidPicture;
using pictures::EPictureTooLarge;
using pictures::TBitmap;
using pictures::TPixel;

// The portable decoder, as the platforms hand it out, into a bitmap.
TBitmap ReadJpeg(const std::vector<std::uint8_t>& Data) {
  pictures::TLibjpegDecoder Decoder;
  return pictures::ReadJpeg(Decoder, Data);
}

// JPEG is lossy even at quality 100, so each of the three colour channels may be off by up to 2.
// The unused top byte gets no such tolerance and has to be exactly 0.
bool Near(TPixel Actual, TPixel Expected) {
  for (int Shift : {0, 8, 16}) {
    const int A = static_cast<int>((Actual >> Shift) & 0xFF);
    const int E = static_cast<int>((Expected >> Shift) & 0xFF);
    if (std::abs(A - E) > 2) return false;
  }
  return (Actual >> 24) == 0;
}

// A failed ASSERT_TRUE leaves only this helper, after the first wrong pixel; the calling test runs
// on.
void ExpectEveryPixelNear(const TBitmap& Bitmap, TPixel Expected) {
  for (std::int64_t Y = 0; Y < Bitmap.Height(); ++Y) {
    for (std::int64_t X = 0; X < Bitmap.Width(); ++X) {
      ASSERT_TRUE(Near(Bitmap.Pixel(X, Y), Expected))
          << std::hex << Bitmap.Pixel(X, Y) << " at " << std::dec << X << ", " << Y;
    }
  }
}

// The 16 x 8 size is fixed by ExpectDecodesIntoTheRoomItsTargetGives, which expects exactly these
// dimensions. In hex the colour is 0xC86432, as 200 is C8, 100 is 64 and 50 is 32.
std::vector<std::uint8_t> SolidJpeg() {
  return EncodeJpeg(16, 8, JCS_RGB, 3, Solid(16, 8, {200, 100, 50}));
}

TEST(JpegReader, DecodesASolidColour) {
  const TBitmap Bitmap = ReadJpeg(SolidJpeg());
  EXPECT_EQ(Bitmap.Width(), 16);
  EXPECT_EQ(Bitmap.Height(), 8);
  ExpectEveryPixelNear(Bitmap, 0xC86432);
}

TEST(JpegReader, KeepsEveryPixelInItsPlace) {
  // Four 8 x 8 blocks: red, green / blue, white.
  std::vector<std::uint8_t> Samples;
  for (int Y = 0; Y < 16; ++Y) {
    for (int X = 0; X < 16; ++X) {
      const bool Right = X >= 8;
      const bool Bottom = Y >= 8;
      // Red is set in the top left and bottom right blocks, green in the right half and blue in
      // the bottom half, so white appears where all three meet.
      const std::uint8_t R = (!Right && !Bottom) || (Right && Bottom) ? 255 : 0;
      const std::uint8_t G = (Right && !Bottom) || (Right && Bottom) ? 255 : 0;
      const std::uint8_t B = Bottom ? 255 : 0;
      Samples.insert(Samples.end(), {R, G, B});
    }
  }
  // Full resolution matters here: with subsampled colour, the pixels on either side of the edges
  // at 8 would blend and miss the tolerance.
  const TBitmap Bitmap = ReadJpeg(EncodeJpeg(16, 16, JCS_RGB, 3, Samples, true));
  const TPixel Expected[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  for (int Y = 0; Y < 16; ++Y) {
    for (int X = 0; X < 16; ++X) {
      ASSERT_TRUE(Near(Bitmap.Pixel(X, Y), Expected[Y / 8][X / 8]))
          << std::hex << Bitmap.Pixel(X, Y) << " at " << std::dec << X << ", " << Y;
    }
  }
}

TEST(JpegReader, TurnsGreyAndInkIntoRgb) {
  ExpectEveryPixelNear(ReadJpeg(EncodeJpeg(8, 8, JCS_GRAYSCALE, 1, Solid(8, 8, {77}))), 0x4D4D4D);
  // CMYK as writers store it with an Adobe marker: inverted, 255 is no ink. Full magenta and
  // yellow, a little black: red, slightly darkened.
  const std::vector<std::uint8_t> Ink = {255, 0, 0, 255 - 51};
  // Multiplying each inverted ink by the inverted black gives 255 * 204 / 255 = 204 (CC) for red
  // and 0 for green and blue.
  ExpectEveryPixelNear(ReadJpeg(EncodeJpeg(8, 8, JCS_CMYK, 4, Solid(8, 8, Ink))), 0xCC0000);
}

TEST(JpegReader, WarningsDoNotStopTheDecoder) {
  // Stray bytes before a marker draw a "corrupt data" warning only.
  std::vector<std::uint8_t> Data = SolidJpeg();
  // The search starts after the two-byte start marker, and the junk goes directly in front of the
  // frame header, where libjpeg skips bytes until it meets the next marker.
  for (std::size_t I = 2; I + 1 < Data.size(); ++I) {
    if (Data[I] == 0xFF && Data[I + 1] == 0xC0) {
      Data.insert(Data.begin() + static_cast<std::ptrdiff_t>(I), {0x12, 0x34});
      break;
    }
  }
  // Two extra bytes prove that the header was found; otherwise the test would pass on an undamaged
  // picture.
  ASSERT_EQ(Data.size(), SolidJpeg().size() + 2);
  ExpectEveryPixelNear(ReadJpeg(Data), 0xC86432);
}

TEST(JpegReader, RefusesDataThatIsNoCompleteJpeg) {
  const std::vector<std::uint8_t> Whole = SolidJpeg();
  // A fixed seed gives the same noise on every run.
  std::mt19937 Random(7);
  std::vector<std::uint8_t> Noise(2000);
  for (std::uint8_t& Byte : Noise) Byte = static_cast<std::uint8_t>(Random());
  // The last case lacks just the two-byte end marker, so even a file with all its picture data
  // must be refused when its end is missing.
  const std::vector<std::uint8_t> Cases[] = {
      {},
      Noise,
      std::vector<std::uint8_t>(Whole.begin(),
                                Whole.begin() + static_cast<std::ptrdiff_t>(Whole.size() / 2)),
      std::vector<std::uint8_t>(Whole.begin(), Whole.begin() + 20),
      std::vector<std::uint8_t>(Whole.begin(), Whole.end() - 2),
  };
  for (const std::vector<std::uint8_t>& Data : Cases) {
    try {
      ReadJpeg(Data);
      ADD_FAILURE() << Data.size() << " bytes were read";
    } catch (const EInvalidPicture& Error) {
      // rfind with position 0 matches only at the start, which makes this a prefix test.
      EXPECT_EQ(std::string(Error.what()).rfind("JPEG error: ", 0), 0u) << Error.what();
    }
  }
}

// Each scan of a progressive picture costs a pass over all of it: a grey one of 64 scans is
// decoded, a colour one of 190 refused.
TEST(JpegReader, RefusesAPictureOfTooManyScans) {
  // One DC scan and 63 AC scans make 64 for grey; three components make 1 + 3 * 63 = 190, so the
  // limit of 100 falls between the two.
  ExpectEveryPixelNear(
      ReadJpeg(EncodeJpeg(16, 16, JCS_GRAYSCALE, 1, Solid(16, 16, {77}), false, true)), 0x4D4D4D);
  try {
    ReadJpeg(EncodeJpeg(16, 16, JCS_RGB, 3, Solid(16, 16, {200, 100, 50}), false, true));
    ADD_FAILURE() << "decoded";
  } catch (const pictures::EInvalidPicture& Error) {
    EXPECT_STREQ(Error.what(), "JPEG error: more than 100 scans");
  }
}

// The promise every platform's decoder keeps to its target.
TEST(JpegReader, DecodesIntoTheRoomItsTargetGives) {
  pictures::TLibjpegDecoder Decoder;
  ExpectDecodesIntoTheRoomItsTargetGives(Decoder, SolidJpeg(),
                                         [](std::uint32_t Pixel) { return Near(Pixel, 0xC86432); });
}

TEST(JpegReader, RefusesAHugePictureBeforeDecodingIt) {
  std::vector<std::uint8_t> Data = SolidJpeg();
  bool Patched = false;
  // SOF0: FF C0, length (2), precision (1), height (2), width (2), big-endian.
  for (std::size_t I = 2; I + 8 < Data.size(); ++I) {
    if (Data[I] == 0xFF && Data[I + 1] == 0xC0) {
      // The two offsets are the high bytes of height and width. 20000 is 0x4E20, stored as 4E then
      // 20; the loop bound keeps the last byte written, I + 8, inside the data.
      for (std::size_t At : {I + 5, I + 7}) {
        Data[At] = 20000 >> 8;
        Data[At + 1] = 20000 & 0xFF;
      }
      Patched = true;
      break;
    }
  }
  ASSERT_TRUE(Patched);
  // The compressed data still covers only 16 x 8 pixels, so the exception type shows that the
  // declared size was judged, not the missing data.
  EXPECT_THROW(ReadJpeg(Data), EPictureTooLarge);
}

}  // namespace
}  // namespace launcher::testing
