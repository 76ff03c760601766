#pragma once

#include <new>
#include <utility>

#include "pictures/pixel_budget.h"

namespace launcher::pictures {

// The budgeted allocator of bitmap pixels, except that an element made without a value is left
// unset rather than zeroed: a bitmap that a decoder writes whole (TBitmap::Unfilled) costs no
// fill before the decoding. Elements made with a value (a fill colour) are made as usual.
template <typename T>
class TUnfilledAllocator : public TBudgetedAllocator<T> {
 public:
  using value_type = T;

  TUnfilledAllocator() = default;
  template <typename U>
  explicit TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* Element) noexcept {
    ::new (static_cast<void*>(Element)) U;
  }
  template <typename U, typename... TArguments>
  void construct(U* Element, TArguments&&... Arguments) {
    ::new (static_cast<void*>(Element)) U(std::forward<TArguments>(Arguments)...);
  }

  friend bool operator==(const TUnfilledAllocator&, const TUnfilledAllocator&) { return true; }
};

}  // namespace launcher::pictures
