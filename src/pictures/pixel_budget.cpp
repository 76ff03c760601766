#include "pictures/pixel_budget.h"

#include <atomic>

#include "pictures/picture_errors.h"

namespace launcher::pictures {

namespace {

std::atomic<std::int64_t> BytesInUse{0};

}  // namespace

std::int64_t BitmapBytesInUse() { return BytesInUse.load(); }

namespace detail {

void ReserveBitmapBytes(std::int64_t Bytes) {
  std::int64_t Current = BytesInUse.load();
  do {
    if (Bytes > MaxAllBitmapsBytes - Current) {
      throw EPictureTooLarge(
          "Images too large: all images together would exceed the limit of 1024 MiB of pixels");
    }
  } while (!BytesInUse.compare_exchange_weak(Current, Current + Bytes));
}

void ReturnBitmapBytes(std::int64_t Bytes) noexcept { BytesInUse.fetch_sub(Bytes); }

}  // namespace detail

}  // namespace launcher::pictures
