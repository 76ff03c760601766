#pragma once

#include <cstdint>

#include "support/budget.h"

namespace launcher::pictures {

// All bitmaps of the process together hold at most this many bytes of pixels: 1 GiB. One
// bitmap has its own, smaller limit (picture_limits.h); this one keeps a disc that makes many
// windows or loads many large pictures from exhausting the machine.
struct TPixelBudgetKind {
  static constexpr std::int64_t Limit = std::int64_t{1024} * 1024 * 1024;
  // Throws EPictureTooLarge.
  [[noreturn]] static void Exceeded();
};

inline constexpr std::int64_t MaxAllBitmapsBytes = TPixelBudgetKind::Limit;

// The bytes of pixels all bitmaps hold now.
inline std::int64_t BitmapBytesInUse() { return support::TBudget<TPixelBudgetKind>::InUse(); }

// Pixels held outside a TBitmap (a window system's surface for a window's picture), counted
// while the object lives.
using TPixelReservation = support::TReservation<TPixelBudgetKind>;

// The allocator of bitmap pixels.
template <typename T>
using TBudgetedAllocator = support::TBudgetedAllocator<T, TPixelBudgetKind>;

}  // namespace launcher::pictures
