/*
 * Covers the choice of a picture reader by file name, and the PNG writer. The same bitmap bytes
 * are passed to ReadPicture under different names, so that only the name can change the outcome.
 * PNG output is checked by reading it back with libpng and comparing it with the source bitmap.
 */
#include "pictures/picture_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bmp_builder.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_errors.h"
#include "pictures/png_writer.h"
#include "png_test_reader.h"

namespace launcher::testing {
namespace {

using pictures::IsJpegFileName;
using pictures::TBitmap;

TEST(PictureFile, JpegIsTheExtensionDotJpgInAnyCase) {
  struct TCase {
    const char* Name;
    bool Jpeg;
  };
  // In each case the answer is whether the last four characters are ".jpg", ignoring case; names
  // shorter than that must simply give false.
  const TCase Cases[] = {
      {"a.jpg", true},
      {"A.JPG", true},
      {"D:\\Menu\\Back.Jpg", true},
      {"pics/x.y.jPg", true},
      {".jpg", true},
      {"a.jpeg", false},
      {"a.jpg.bmp", false},
      {"jpg", false},
      {"a.jp", false},
      {"a.jpgx", false},
      {"dir.jpg\\file", false},
      {"dir.jpg/file", false},
      {"a.bmp", false},
      {"", false},
      {"a. jpg", false},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(IsJpegFileName(Case.Name), Case.Jpeg) << Case.Name;
}

TEST(PictureFile, ReadsByTheNameNotByTheContent) {
  TBmpSpec Spec;
  Spec.Width = 1;
  // One pixel in blue, green, red order, then a padding byte, since bitmap rows fill up to a
  // multiple of four bytes.
  Spec.Pixels = {0x56, 0x34, 0x12, 0};
  const std::vector<std::uint8_t> Bitmap = MakeBmp(Spec);
  pictures::TLibjpegDecoder Jpeg;
  EXPECT_EQ(pictures::ReadPicture("a.bmp", Bitmap, Jpeg).Pixel(0, 0), 0x123456u);
  EXPECT_EQ(pictures::ReadPicture("a.jpeg", Bitmap, Jpeg).Pixel(0, 0), 0x123456u);
  try {
    pictures::ReadPicture("A.JPG", Bitmap, Jpeg);
    ADD_FAILURE() << "a bitmap was read as JPEG";
  } catch (const pictures::EInvalidPicture& Error) {
    EXPECT_EQ(std::string(Error.what()).rfind("JPEG error: ", 0), 0u) << Error.what();
  }
}

TEST(PngWriter, WritesEveryPixelAsRgb) {
  TBitmap Bitmap(5, 3);
  for (std::int64_t Y = 0; Y < 3; ++Y) {
    for (std::int64_t X = 0; X < 5; ++X) {
      // The channels never carry into each other: the largest value, at 4,2, is 0xCCFE01. All
      // fifteen pixels differ, so swapped rows, columns or channels would show.
      Bitmap.SetPixel(X, Y, static_cast<pictures::TPixel>(X * 0x330000 + Y * 0x007F00 + 0x01));
    }
  }
  const std::vector<std::uint8_t> Png = pictures::EncodePng(Bitmap);
  const TPngContent Content = ReadPngForTest(Png);
  // Format holds the file's own layout, before conversion for reading, so this rules out alpha,
  // grey or a palette.
  EXPECT_EQ(Content.Format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  EXPECT_EQ(Content.Pixels, Bitmap);
}

TEST(PngWriter, RefusesAnEmptyBitmap) {
  EXPECT_THROW(pictures::EncodePng(TBitmap(0, 4)), std::invalid_argument);
}

}  // namespace
}  // namespace launcher::testing
