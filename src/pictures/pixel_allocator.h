#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "pictures/pixel_budget.h"

namespace launcher::pictures {

// The allocator of a bitmap's pixels: counted against the pixel budget, and aligned so that the
// row copies of composing run on whole cache lines. A pixel made without a value is left unset
// rather than zeroed, so a bitmap that a decoder writes whole (TBitmap::Unfilled) costs no fill
// before the decoding; pixels made with a value (a fill colour) are made as usual. A large bitmap
// starts on a page boundary: two same-sized bitmaps then sit at the same offset modulo 4096, and
// copying rows between them never meets the false store-to-load dependencies of 4K aliasing (a view
// buffer 16 bytes past its full-screen background took twice as long to compose).
template <typename T>
class TPixelAllocator {
 public:
  using value_type = T;

  static constexpr std::size_t LineAlignment = 64;
  static constexpr std::size_t PageAlignment = 4096;
  static constexpr std::size_t PageAlignedFrom = 64 * 1024;  // bytes; below it a page is waste

  TPixelAllocator() = default;
  template <typename U>
  explicit TPixelAllocator(const TPixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t Count) {
    const std::size_t Bytes = Count * sizeof(T);
    support::TBudget<TPixelBudgetKind>::Reserve(static_cast<std::int64_t>(Bytes));
    try {
      if (Bytes < PageAlignedFrom)
        return static_cast<T*>(::operator new (Bytes, std::align_val_t{LineAlignment}));
      // A page-aligned block is carved out of a larger line-aligned one rather than asked of
      // the heap as a page-aligned block: the heap hands page-aligned blocks of this size back
      // to the system when they are freed, so every bitmap made after one was dropped (a picture
      // decoded into a fresh cell) would fault in all its pages again. The block's own start
      // is kept in the line before the pixels.
      auto* Block = static_cast<std::byte*>(
          ::operator new (Bytes + PageAlignment + LineAlignment, std::align_val_t{LineAlignment}));
      const auto Start = reinterpret_cast<std::uintptr_t>(Block) + LineAlignment;
      auto* Pixels = reinterpret_cast<std::byte*>((Start + PageAlignment - 1) &
                                                  ~std::uintptr_t{PageAlignment - 1});
      std::memcpy(Pixels - sizeof Block, &Block, sizeof Block);
      return reinterpret_cast<T*>(Pixels);
    } catch (...) {
      support::TBudget<TPixelBudgetKind>::Return(static_cast<std::int64_t>(Bytes));
      throw;
    }
  }
  void deallocate(T* Pointer, std::size_t Count) noexcept {
    const std::size_t Bytes = Count * sizeof(T);
    if (Bytes < PageAlignedFrom) {
      ::operator delete (Pointer, std::align_val_t{LineAlignment});
    } else {
      std::byte* Block = nullptr;
      std::memcpy(&Block, reinterpret_cast<std::byte*>(Pointer) - sizeof Block, sizeof Block);
      ::operator delete (Block, std::align_val_t{LineAlignment});
    }
    support::TBudget<TPixelBudgetKind>::Return(static_cast<std::int64_t>(Bytes));
  }

  template <typename U>
  void construct(U* Element) noexcept {
    ::new (static_cast<void*>(Element)) U;
  }
  template <typename U, typename... TArguments>
  void construct(U* Element, TArguments&&... Arguments) {
    ::new (static_cast<void*>(Element)) U(std::forward<TArguments>(Arguments)...);
  }

  friend bool operator==(const TPixelAllocator&, const TPixelAllocator&) { return true; }
};

}  // namespace launcher::pictures
