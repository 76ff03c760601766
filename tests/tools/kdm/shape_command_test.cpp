// `kdm shape`: a mask picture turned into the region record that LOADSHAPE reads.

#include <gtest/gtest.h>

#include <fstream>

#include "pictures/bmp_builder.h"
#include "scripts/disc_builder.h"
#include "scripts/kdm_runner.h"
#include "shapes/region_data.h"
#include "shapes/region_payload.h"

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// An 8-bit mask, rows given top down: 1 is pure white, 2 almost white, 0 black.
std::vector<std::uint8_t> MaskBitmap(const std::vector<std::vector<std::uint8_t>>& TopDown) {
  TBmpSpec Spec;
  // The width comes from the first row, so the mask needs at least one row, and all rows must be
  // of equal length.
  Spec.Width = static_cast<std::int32_t>(TopDown.front().size());
  Spec.Height = static_cast<std::int32_t>(TopDown.size());
  Spec.BitCount = 8;
  Spec.Palette = {0x000000, 0xFFFFFF, 0xFFFFFE};
  // A BMP of positive height stores its bottom row first, so the rows are passed in reverse.
  Spec.Pixels = PaddedRows({TopDown.rbegin(), TopDown.rend()});
  return MakeBmp(Spec);
}

// The rectangles of a record file, through the launcher's own reader.
std::vector<pictures::TRect> RectsOfRecord(const fs::path& Path) {
  shapes::TRegionData Region;
  Region.LoadFromStream(ReadBytes(Path));
  const auto Rects = shapes::ReadRegionPayload(Region.Payload());
  // An ASSERT cannot be used in a function that returns a value. The fallback below gives an empty
  // list, so a payload that cannot be read is reported without touching an empty optional.
  EXPECT_TRUE(Rects.has_value());
  return Rects.value_or(std::vector<pictures::TRect>{});
}

TEST(KdmShape, WritesTheRecordOfTheMasksWhitePixels) {
  TScratchFolder Folder;
  const fs::path Mask = Folder.Path() / "Menu.BMP";
  const fs::path Record = Folder.Path() / "menu.rgn";
  WriteFile(Mask, MaskBitmap({
                      {1, 1, 0, 1},
                      {1, 1, 0, 1},
                      {0, 2, 1, 0},
                  }));
  const TKdmResult Result = RunKdm({"shape", Mask.string(), Record.string()});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Record.string() + ": 3 rectangles from a 4 x 3 mask\n");
  EXPECT_EQ(Result.Err, "");
  // Right and bottom edges are exclusive. The first two rows are alike and merge into one band,
  // giving columns 0 to 1 and column 3 at a height of 2. In the third row only column 2 counts, as
  // the almost white pixel in column 1 is left out.
  EXPECT_EQ(RectsOfRecord(Record),
            (std::vector<pictures::TRect>{{0, 0, 2, 2}, {3, 0, 4, 2}, {2, 2, 3, 3}}));
}

TEST(KdmShape, WarnsWhenTheShapeShowsNothing) {
  TScratchFolder Folder;
  const fs::path Mask = Folder.Path() / "black.bmp";
  const fs::path Record = Folder.Path() / "black.rgn";
  // One black and one almost white pixel, so neither counts as part of the shape.
  WriteFile(Mask, MaskBitmap({{0, 2}}));
  const TKdmResult Result = RunKdm({"shape", Mask.string(), Record.string()});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Record.string() + ": 0 rectangles from a 2 x 1 mask\n");
  // The warning goes to standard error and does not change the status of 0; the record is still
  // written.
  EXPECT_EQ(Result.Err, "kdm shape: warning: " + Mask.string() + " has no pure-white pixel\n");
  // A region that covers nothing, which is not the same as no region.
  EXPECT_EQ(RectsOfRecord(Record), std::vector<pictures::TRect>{});
  // Even without rectangles the record is 37 bytes long, not an empty file.
  EXPECT_EQ(ReadBytes(Record).size(), 5u + 32u);
}

TEST(KdmShape, FailsForFilesItCannotUse) {
  TScratchFolder Folder;
  const fs::path Good = Folder.Path() / "good.bmp";
  WriteFile(Good, MaskBitmap({{1}}));
  const fs::path Broken = Folder.Path() / "broken.bmp";
  std::vector<std::uint8_t> Cut = MaskBitmap({{1, 1}, {1, 1}});
  // Rows are padded to 4 bytes, so the 2 x 2 mask has 8 bytes of pixels. Cutting 6 leaves the
  // headers and palette whole but only 2 bytes of pixels.
  Cut.resize(Cut.size() - 6);
  WriteFile(Broken, Cut);
  const fs::path Jpeg = Folder.Path() / "mask.JPG";
  // Bitmap bytes under a JPEG name: good as a BMP, so the failure below can only come from
  // choosing the decoder by name.
  WriteFile(Jpeg, MaskBitmap({{1}}));
  const std::string Out = (Folder.Path() / "o.rgn").string();
  // The folder none is never created, so the mask loads but the record cannot be written.
  const std::string NoFolder = (Folder.Path() / "none" / "o.rgn").string();
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  const TCase Cases[] = {
      {{"shape", (Folder.Path() / "missing.bmp").string(), Out},
       "kdm shape: Cannot open file \"" + (Folder.Path() / "missing.bmp").string() + "\"\n"},
      {{"shape", Broken.string(), Out},
       "kdm shape: " + Broken.string() + ": Bitmap image is not valid\n"},
      {{"shape", Good.string(), NoFolder}, "kdm shape: Cannot write file \"" + NoFolder + "\"\n"},
  };
  for (const TCase& Case : Cases) {
    const TKdmResult Result = RunKdm(Case.Arguments);
    // Files that cannot be used give status 1, unlike a wrong command line, which gives 2.
    EXPECT_EQ(Result.ExitCode, 1) << Case.Arguments[1];
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, Case.Err);
  }
  // Read as the launcher reads it: a .JPG name is decoded as JPEG.
  const TKdmResult Result = RunKdm({"shape", Jpeg.string(), Out});
  EXPECT_EQ(Result.ExitCode, 1);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the decoder's own wording open.
  EXPECT_EQ(Result.Err.rfind("kdm shape: " + Jpeg.string() + ": JPEG error: ", 0), 0u)
      << Result.Err;
  // The missing, broken and JPEG cases all name this output, so none of them may leave a file
  // behind.
  EXPECT_FALSE(fs::exists(Out));
}

// Tried with no file, one file and three files after the command; the names need not exist, as the
// count alone is refused.
TEST(KdmShape, NeedsBothFilesNamed) {
  for (const std::vector<std::string>& Arguments :
       {std::vector<std::string>{"shape"}, {"shape", "a.bmp"}, {"shape", "a", "b", "c"}}) {
    const TKdmResult Result = RunKdm(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Arguments.size();
    EXPECT_FALSE(Result.Err.empty());
  }
}

}  // namespace
}  // namespace launcher::testing
