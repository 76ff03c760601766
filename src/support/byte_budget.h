#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace launcher::support {

// A count of the bytes that data of one kind holds in the process, against a fixed limit. The
// memory is the process's, so the count is process-wide: one for each kind (TTag), shared by
// every object holding such data. TTag gives the limit and what to do when it is reached:
//   struct TTag {
//     static constexpr std::int64_t Limit = ...;
//     [[noreturn]] static void Exceeded();  // throws
//   };
template <typename TTag>
class TByteBudget {
 public:
  // Counts Bytes, or calls TTag::Exceeded() when they do not fit.
  static void Reserve(std::int64_t Bytes) {
    std::int64_t Current = FInUse.load();
    do {
      if (Bytes > TTag::Limit - Current) TTag::Exceeded();
    } while (!FInUse.compare_exchange_weak(Current, Current + Bytes));
  }
  static void Return(std::int64_t Bytes) noexcept { FInUse.fetch_sub(Bytes); }
  static std::int64_t InUse() { return FInUse.load(); }

 private:
  static inline std::atomic<std::int64_t> FInUse{0};
};

// Bytes held outside a counted container count against TTag's budget while this object lives.
template <typename TTag>
class TByteReservation {
 public:
  TByteReservation() = default;
  explicit TByteReservation(std::int64_t Bytes) : FBytes(Bytes) {
    TByteBudget<TTag>::Reserve(FBytes);
  }
  TByteReservation(TByteReservation&& Other) noexcept : FBytes(Other.FBytes) { Other.FBytes = 0; }
  TByteReservation& operator=(TByteReservation&& Other) noexcept {
    if (this != &Other) {
      TByteBudget<TTag>::Return(FBytes);
      FBytes = Other.FBytes;
      Other.FBytes = 0;
    }
    return *this;
  }
  TByteReservation(const TByteReservation&) = delete;
  TByteReservation& operator=(const TByteReservation&) = delete;
  ~TByteReservation() { TByteBudget<TTag>::Return(FBytes); }

 private:
  std::int64_t FBytes = 0;
};

// The allocator of a container whose memory counts against TTag's budget.
template <typename T, typename TTag>
class TBudgetedAllocator {
 public:
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = TBudgetedAllocator<U, TTag>;
  };

  TBudgetedAllocator() = default;
  template <typename U>
  explicit TBudgetedAllocator(const TBudgetedAllocator<U, TTag>&) noexcept {}

  T* allocate(std::size_t Count) {
    const auto Bytes = static_cast<std::int64_t>(Count * sizeof(T));
    TByteBudget<TTag>::Reserve(Bytes);
    try {
      return std::allocator<T>().allocate(Count);
    } catch (...) {
      TByteBudget<TTag>::Return(Bytes);
      throw;
    }
  }
  void deallocate(T* Pointer, std::size_t Count) noexcept {
    std::allocator<T>().deallocate(Pointer, Count);
    TByteBudget<TTag>::Return(static_cast<std::int64_t>(Count * sizeof(T)));
  }

  friend bool operator==(const TBudgetedAllocator&, const TBudgetedAllocator&) { return true; }
};

}  // namespace launcher::support
