#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace launcher::pictures {

// All bitmaps of the process together hold at most this many bytes of pixels: 1 GiB. One
// bitmap has its own, smaller limit (picture_limits.h); this one keeps a disc that makes many
// windows or loads many large pictures from exhausting the machine.
inline constexpr std::int64_t MaxAllBitmapsBytes = std::int64_t{1024} * 1024 * 1024;

// The bytes of pixels all bitmaps hold now.
std::int64_t BitmapBytesInUse();

namespace detail {
// Counts Bytes against the budget, or throws EPictureTooLarge when they do not fit.
void ReserveBitmapBytes(std::int64_t Bytes);
void ReturnBitmapBytes(std::int64_t Bytes) noexcept;
}  // namespace detail

// Pixels held outside a TBitmap (a window system's surface for a window's picture) count against
// the same budget while this object lives. Throws EPictureTooLarge when they do not fit.
class TPixelReservation {
 public:
  TPixelReservation() = default;
  explicit TPixelReservation(std::int64_t Bytes) : FBytes(Bytes) {
    detail::ReserveBitmapBytes(FBytes);
  }
  TPixelReservation(TPixelReservation&& Other) noexcept : FBytes(Other.FBytes) { Other.FBytes = 0; }
  TPixelReservation& operator=(TPixelReservation&& Other) noexcept {
    if (this != &Other) {
      detail::ReturnBitmapBytes(FBytes);
      FBytes = Other.FBytes;
      Other.FBytes = 0;
    }
    return *this;
  }
  TPixelReservation(const TPixelReservation&) = delete;
  TPixelReservation& operator=(const TPixelReservation&) = delete;
  ~TPixelReservation() { detail::ReturnBitmapBytes(FBytes); }

 private:
  std::int64_t FBytes = 0;
};

// The allocator of bitmap pixels: every allocation is counted against the budget first. The
// memory is the process's, so the count is process-wide: each window, sprite and decoder
// draws on the same budget.
template <typename T>
class TBudgetedAllocator {
 public:
  using value_type = T;

  TBudgetedAllocator() = default;
  template <typename U>
  explicit TBudgetedAllocator(const TBudgetedAllocator<U>&) noexcept {}

  T* allocate(std::size_t Count) {
    const auto Bytes = static_cast<std::int64_t>(Count * sizeof(T));
    detail::ReserveBitmapBytes(Bytes);
    try {
      return std::allocator<T>().allocate(Count);
    } catch (...) {
      detail::ReturnBitmapBytes(Bytes);
      throw;
    }
  }
  void deallocate(T* Pointer, std::size_t Count) noexcept {
    std::allocator<T>().deallocate(Pointer, Count);
    detail::ReturnBitmapBytes(static_cast<std::int64_t>(Count * sizeof(T)));
  }

  friend bool operator==(const TBudgetedAllocator&, const TBudgetedAllocator&) { return true; }
};

}  // namespace launcher::pictures
