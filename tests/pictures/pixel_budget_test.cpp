#include "pictures/pixel_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pictures/bitmap.h"
#include "pictures/bmp_reader.h"
#include "pictures/picture_errors.h"

#include "bmp_builder.h"

namespace launcher::pictures {
namespace {

// Bitmaps, their copies and surfaces held elsewhere all draw on one budget; whatever fails to
// fit is refused with the same message, and what is freed can be used again.
TEST(PixelBudget, AllBitmapsTogetherStayWithinTheBudget) {
  constexpr std::int64_t Small = 64 * 64 * 4;
  // Fill the budget up to a little more than one small bitmap, without taking the memory.
  std::optional<TPixelReservation> Elsewhere;
  Elsewhere.emplace(MaxAllBitmapsBytes - BitmapBytesInUse() - Small - 100);

  TBitmap First(64, 64);
  EXPECT_EQ(MaxAllBitmapsBytes - BitmapBytesInUse(), 100);
  try {
    TBitmap Second(64, 64);
    ADD_FAILURE() << "a bitmap beyond the budget was made";
  } catch (const EPictureTooLarge& Error) {
    EXPECT_STREQ(Error.what(),
                 "Images too large: all images together would exceed the limit of 1024 MiB of "
                 "pixels");
  }
  EXPECT_THROW(TBitmap Copy = First, EPictureTooLarge);
  EXPECT_THROW(First.SetSize(65, 64), EPictureTooLarge);
  EXPECT_EQ(First.Width(), 64);  // a refused resize keeps the bitmap as it was
  EXPECT_THROW(TPixelReservation{Small}, EPictureTooLarge);
  testing::TBmpSpec Picture;
  Picture.Width = 64;
  Picture.Height = 64;
  Picture.Pixels.assign(64 * 64 * 3, 0);
  EXPECT_THROW(ReadBmp(testing::MakeBmp(Picture)), EPictureTooLarge);

  Elsewhere.reset();
  TBitmap Second(64, 64);
  TBitmap Copy = First;
  EXPECT_EQ(Copy, First);
}

}  // namespace
}  // namespace launcher::pictures
