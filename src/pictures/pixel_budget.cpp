/*
 * Reports an overrun of the process-wide pixel budget with the exception type the single-bitmap
 * limits use.
 */
#include "pictures/pixel_budget.h"

#include "pictures/picture_errors.h"

namespace launcher::pictures {

void TPixelBudgetKind::Exceeded() {
  throw EPictureTooLarge(
      "Images too large: all images together would exceed the limit of 1024 MiB of pixels");
}

}  // namespace launcher::pictures
