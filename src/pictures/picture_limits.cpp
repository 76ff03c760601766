/*
 * Both checks return silently when a size fits and throw with the size in the message; the picture
 * check tests the sides first, then the pixel count.
 */
#include "pictures/picture_limits.h"

#include <string>

#include "pictures/picture_errors.h"

namespace launcher::pictures {

namespace {

std::string SizeText(std::int64_t Width, std::int64_t Height) {
  return std::to_string(Width) + " x " + std::to_string(Height) + " pixels";
}

}  // namespace

void CheckBitmapSize(std::int64_t Width, std::int64_t Height) {
  if (Width <= 0 || Height <= 0) return;
  // Dividing avoids an overflow of Width * Height. At height 16384 the quotient is 67108864 /
  // 16384 = 4096, so width 4097 throws.
  if (Width > MaxBitmapPixels / Height)
    throw EPictureTooLarge("Image too large: " + SizeText(Width, Height) +
                           " exceeds the limit of 256 MiB of pixels");
}

void CheckPictureSize(std::int64_t Width, std::int64_t Height) {
  if (Width > MaxPictureSide || Height > MaxPictureSide)
    throw EPictureTooLarge("Picture too large: " + SizeText(Width, Height) +
                           " exceeds the limit of 16384 pixels a side");
  CheckBitmapSize(Width, Height);
}

}  // namespace launcher::pictures
