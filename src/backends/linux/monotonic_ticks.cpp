/*
 * Computes a millisecond tick count afresh from the system clock on each call, keeping no state.
 */
#include "backends/linux/monotonic_ticks.h"

#include <ctime>

namespace launcher::backends::linux_system {

std::uint32_t TMonotonicTicks::TickCount() {
  timespec Now{};
  clock_gettime(CLOCK_MONOTONIC, &Now);
  // Nanoseconds round down: 2 s and 345678901 ns give 2345.
  const auto Milliseconds = static_cast<std::uint64_t>(Now.tv_sec) * 1000U +
                            static_cast<std::uint64_t>(Now.tv_nsec) / 1000000U;
  return static_cast<std::uint32_t>(Milliseconds);
}

}  // namespace launcher::backends::linux_system
