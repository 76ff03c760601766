// `kdm decode`: a picture read as the launcher reads it, saved as a PNG.

#include <gtest/gtest.h>

#include <fstream>

#include "pictures/bmp_builder.h"
#include "pictures/png_test_reader.h"
#include "scripts/disc_builder.h"
#include "scripts/kdm_runner.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// 3 x 2 at 8 bits, stored bottom up.
std::vector<std::uint8_t> SmallBitmap() {
  TBmpSpec Spec;
  Spec.Width = 3;
  Spec.Height = 2;
  Spec.BitCount = 8;
  Spec.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // The first row given is the bottom one of the picture, and the numbers are indexes into the
  // palette above.
  Spec.Pixels = PaddedRows({{1, 2, 3}, {3, 0, 1}});
  return MakeBmp(Spec);
}

TEST(KdmDecode, SavesTheBitmapsPixelsAsPng) {
  TScratchFolder Folder;
  const fs::path Picture = Folder.Path() / "Back.BMP";
  const fs::path Png = Folder.Path() / "back.png";
  WriteFile(Picture, SmallBitmap());
  const TKdmResult Result = RunKdm({"decode", Picture.string(), Png.string()});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Picture.string() + ": 3 x 2 pixels, read as BMP\n");
  EXPECT_EQ(Result.Err, "");

  const TPngContent Content = ReadPngForTest(ReadBytes(Png));
  // The size must match before the loop below asks for pixels by position.
  ASSERT_EQ(Content.Pixels.Width(), 3);
  ASSERT_EQ(Content.Pixels.Height(), 2);
  // Here the top row comes first, so the stored rows appear swapped: indexes 3, 0, 1 give
  // 0x0000FF, 0x000000, 0xFF0000, and then 1, 2, 3 follow.
  const pictures::TPixel Expected[2][3] = {{0x0000FF, 0x000000, 0xFF0000},
                                           {0xFF0000, 0x00FF00, 0x0000FF}};
  for (int Y = 0; Y < 2; ++Y) {
    for (int X = 0; X < 3; ++X) EXPECT_EQ(Content.Pixels.Pixel(X, Y), Expected[Y][X]);
  }
}

// The name's ending chooses the decoder, in any letter case, and the content is not used to
// correct it: a valid bitmap named "photo.Jpg" fails as a JPEG.
TEST(KdmDecode, ReadsAJpgNameAsJpegWhateverItHolds) {
  TScratchFolder Folder;
  const fs::path Picture = Folder.Path() / "photo.Jpg";
  WriteFile(Picture, SmallBitmap());
  const TKdmResult Result =
      RunKdm({"decode", Picture.string(), (Folder.Path() / "o.png").string()});
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_EQ(Result.Out, "");
  // rfind with position 0 tests for a prefix, so the decoder's own words after "JPEG error: " are
  // left open.
  EXPECT_EQ(Result.Err.rfind("kdm decode: " + Picture.string() + ": JPEG error: ", 0), 0u)
      << Result.Err;
  // A failed decode must not leave an output file behind.
  EXPECT_FALSE(fs::exists(Folder.Path() / "o.png"));
}

TEST(KdmDecode, FailsForFilesItCannotUse) {
  TScratchFolder Folder;
  const fs::path Broken = Folder.Path() / "broken.bmp";
  std::vector<std::uint8_t> Cut = SmallBitmap();
  // Two rows of three 8-bit pixels, each padded to four bytes, take 8 bytes, so losing 6 cuts into
  // the pixels themselves and not just into padding.
  Cut.resize(Cut.size() - 6);
  WriteFile(Broken, Cut);
  // Sparse: refused by its size, before a byte is read.
  const fs::path Huge = Folder.Path() / "huge.bmp";
  WriteFile(Huge, SmallBitmap());
  // This is one byte more than 256 MiB. The start is still a valid bitmap, so the size is the
  // reason for the refusal.
  fs::resize_file(Huge, std::uintmax_t{256} * 1024 * 1024 + 1);
  const std::string Out = (Folder.Path() / "o.png").string();
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  // A folder given as the picture is reported with the same words as a missing file.
  const TCase Cases[] = {
      {{"decode", (Folder.Path() / "missing.bmp").string(), Out},
       "kdm decode: Cannot open file \"" + (Folder.Path() / "missing.bmp").string() + "\"\n"},
      {{"decode", Folder.Path().string(), Out},
       "kdm decode: Cannot open file \"" + Folder.Path().string() + "\"\n"},
      {{"decode", Huge.string(), Out}, "kdm decode: File too large: \"" + Huge.string() + "\"\n"},
      {{"decode", Broken.string(), Out},
       "kdm decode: " + Broken.string() + ": Bitmap image is not valid\n"},
  };
  for (const TCase& Case : Cases) {
    const TKdmResult Result = RunKdm(Case.Arguments);
    // Files that cannot be used end with 1; the picture's path tells which case failed.
    EXPECT_EQ(Result.ExitCode, 1) << Case.Arguments[1];
    EXPECT_EQ(Result.Err, Case.Err);
  }
}

TEST(KdmDecode, NeedsBothFilesNamed) {
  // No file, one file and three files are tried. The first list spells out its type so that the
  // plain braces after it are taken as the same type.
  for (const std::vector<std::string>& Arguments :
       {std::vector<std::string>{"decode"}, {"decode", "a.bmp"}, {"decode", "a", "b", "c"}}) {
    const TKdmResult Result = RunKdm(Arguments);
    // Wrong usage ends with 2, apart from the 1 of a failed decode.
    EXPECT_EQ(Result.ExitCode, 2) << Arguments.size();
    EXPECT_FALSE(Result.Err.empty());
  }
}

}  // namespace
}  // namespace launcher::testing
