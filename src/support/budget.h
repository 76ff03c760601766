#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace launcher::support {

// A count of what the process holds of one kind of resource (the bytes of some data, or a
// number of objects), against a fixed limit. Memory and objects are the process's, so the
// count is process-wide: one for each kind (TTag), shared by every holder. TTag gives the
// limit and what to do when it is reached:
//   struct TTag {
//     static constexpr std::int64_t Limit = ...;
//     [[noreturn]] static void Exceeded();  // throws
//   };
template <typename TTag>
class TBudget {
 public:
  // Counts Amount, or calls TTag::Exceeded() when it does not fit.
  static void Reserve(std::int64_t Amount) {
    std::int64_t Current = FInUse.load();
    do {
      if (Amount > TTag::Limit - Current) TTag::Exceeded();
    } while (!FInUse.compare_exchange_weak(Current, Current + Amount));
  }
  static void Return(std::int64_t Amount) noexcept { FInUse.fetch_sub(Amount); }
  static std::int64_t InUse() { return FInUse.load(); }

 private:
  static inline std::atomic<std::int64_t> FInUse{0};
};

// An amount held outside a counted container counts against TTag's budget while this object
// lives.
template <typename TTag>
class TReservation {
 public:
  TReservation() = default;
  explicit TReservation(std::int64_t Amount) : FAmount(Amount) { TBudget<TTag>::Reserve(FAmount); }
  TReservation(TReservation&& Other) noexcept : FAmount(Other.FAmount) { Other.FAmount = 0; }
  TReservation& operator=(TReservation&& Other) noexcept {
    if (this != &Other) {
      TBudget<TTag>::Return(FAmount);
      FAmount = Other.FAmount;
      Other.FAmount = 0;
    }
    return *this;
  }
  TReservation(const TReservation&) = delete;
  TReservation& operator=(const TReservation&) = delete;
  ~TReservation() { TBudget<TTag>::Return(FAmount); }

 private:
  std::int64_t FAmount = 0;
};

// The allocator of a container whose memory counts against TTag's budget.
template <typename T, typename TTag>
class TBudgetedAllocator {
 public:
  using value_type = T;

  TBudgetedAllocator() = default;
  template <typename U>
  explicit TBudgetedAllocator(const TBudgetedAllocator<U, TTag>&) noexcept {}

  T* allocate(std::size_t Count) {
    const auto Bytes = static_cast<std::int64_t>(Count * sizeof(T));
    TBudget<TTag>::Reserve(Bytes);
    try {
      return std::allocator<T>().allocate(Count);
    } catch (...) {
      TBudget<TTag>::Return(Bytes);
      throw;
    }
  }
  void deallocate(T* Pointer, std::size_t Count) noexcept {
    std::allocator<T>().deallocate(Pointer, Count);
    TBudget<TTag>::Return(static_cast<std::int64_t>(Count * sizeof(T)));
  }

  friend bool operator==(const TBudgetedAllocator&, const TBudgetedAllocator&) { return true; }
};

}  // namespace launcher::support
